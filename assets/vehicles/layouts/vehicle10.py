"""Vehicle 10, the concrete mixer (art/vehicle10.svg)."""

from vehicle_model import Part, Vehicle

VEHICLES = [Vehicle(10, "concrete mixer", "vehicle10.svg", [
    Part(1, (228, 232, 388, 180), "Drum, tilted up to its mouth at the back, (245, 360): the "
         "concrete runs out there (the house view pours from (248, 381)). The views tap it; "
         "its animation turns the stripes on."),
    Part(3, (204, 150, 604, 266), "Chassis and cab with the drum's two stands, over the "
         "drum."),
    Part(4, (650, 94, 100, 100), "Front wheel under the cab, round about its centre (700, "
         "144); the views spin the four wheels."),
    Part(4, (554, 94, 100, 100), "Second front wheel, centre (604, 144)."),
    Part(4, (350, 94, 100, 100), "Front wheel of the back pair, centre (400, 144); the bridge "
         "hangs the chute's concrete stream on it, about (230, 249): the chute's lip."),
    Part(4, (256, 94, 100, 100), "Back wheel, centre (306, 144)."),
    Part(5, (202, 240, 74, 96), "Hopper under the drum's mouth and the chute down to its "
         "lip at (216, 250); the house view points its hint here."),
    Part(6, (450, 164, 52, 68), "Spare chute section hung on the frame between the axles; "
         "the house view hides both."),
    Part(6, (506, 164, 52, 68), "The second spare chute section, beside the first."),
], frames={2: (1, "the drum's stripes half a step further on: the drum turning")})]
