"""Vehicle 5, the truck crane (art/vehicle05.svg)."""

from vehicle_model import Part, Vehicle

VEHICLES = [
    Vehicle(5, "truck crane", "vehicle05.svg", [
        Part(1, (600, 112, 444, 158), "Chassis with its outrigger leg and the fuel tank "
             "standing on the deck behind the cab, its filler cap on top at (859, 261)."),
        Part(2, (896, 184, 148, 124), "Cab over the front wheel, over the chassis."),
        Part(3, (624, 184, 196, 110), "Crane house with the crane driver's cabin, on the "
             "chassis over the back wheels."),
        Part(4, (656, 212, 340, 240), "Telescopic boom from its pin on the crane house "
             "forward over the cab, with its rope and hook; over everything."),
        Part(5, (617, 100, 76, 76), "Back wheel, 76 across, spinning about its centre."),
        Part(5, (717, 100, 76, 76), "Middle wheel: the back wheel's image again; the fuel "
             "station's flat tyre goes over it."),
        Part(5, (927, 100, 76, 76), "Front wheel: the back wheel's image again."),
    ]),
]
