"""Vehicle 9, the delivery truck (art/vehicle09.svg)."""

from vehicle_model import Part, Vehicle

VEHICLES = [Vehicle(9, "delivery truck", "vehicle09.svg", [
    Part(1, (197, 254, 604, 222), "Body: wooden load deck (top at y 364, from x 214 to "
         "607), headboard, cab arched over the front wheel and the fuel tank on the frame "
         "behind the cab. The loads the views hang behind it stand on the deck; the fuel "
         "filler cap is on top of the tank, at (644, 321)."),
    Part(3, (214, 230, 598, 86), "Chassis: frame rail, front bumper and rear lamp, under "
         "the body."),
    Part(4, (257, 228, 64, 64), "Back wheel, round about its centre (289, 260), 59 "
         "across; the views spin it."),
    Part(4, (353, 228, 64, 64), "Middle wheel, centre (385, 260)."),
    Part(4, (677, 228, 64, 64), "Front wheel under the cab, centre (709, 260): the wheel "
         "the fuel station lets down."),
], extras={"PA_Truck9_2.png": (1, 2, "The body with wooden drop sides round the deck (up "
                                      "to y 414), for loose loads: the house views that "
                                      "bring the formwork and steel and the garden things "
                                      "put it on part 1 instead of the open deck.")})]
