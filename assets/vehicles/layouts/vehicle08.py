"""Vehicle 8, the pile driver (art/vehicle08.svg)."""

from vehicle_model import Part, Vehicle

VEHICLES = [Vehicle(8, "pile driver", "vehicle08.svg", [
    Part(1, (230, 184, 376, 218), "Upper body: engine house and cab on the turret deck, over "
         "the feet of the two braces."),
    Part(2, (190, 194, 88, 104), "Counterweight at the back, its front under the engine "
         "house."),
    Part(3, (590, 276, 88, 38), "Lower arm: hangs from its pin on the cab's front by the top "
         "left corner and holds the mast's foot.", anchor=(0, 1)),
    Part(4, (432, 292, 244, 280), "Upper brace: stands on its foot pin behind the cab at the "
         "lower left corner and holds the mast high up; it passes behind the cab.",
         anchor=(0, 0)),
    Part(5, (644, 272, 90, 406), "Lattice mast at the front, from its foot (y 276) to its "
         "head sheave over the pile; the pile, the hammer and the rope hang behind it."),
    Part(6, (696, 270, 36, 198), "Pile, 26 wide, its tip at (714, 276) at rest, under the "
         "hammer beside the mast: the house view drives it 20 down, hides it and shows the "
         "pillar there (centre x 714), and points the hint at it.", parent=5),
    Part(7, (686, 422, 60, 122), "Hammer on the mast's front face, over the pile's head; "
         "its back edge behind the mast's front rail.", parent=5),
    Part(8, (704, 528, 20, 122), "Hoist rope from the mast's head sheave down to the "
         "hammer's shackle.", parent=5),
    Part(9, (226, 96, 382, 100), "Crawler tracks, over the body's deck; the running "
         "animation turns the wheels and moves the links."),
], frames={10: (9, "the wheels turned and the links moved on")})]
