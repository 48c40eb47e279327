"""Vehicle 14, the grass carrier (art/vehicle14.svg)."""

from vehicle_model import Part, Vehicle

VEHICLES = [Vehicle(14, "grass carrier", "vehicle14.svg", [
    Part(1, (532, 130, 180, 322), "Cab with its window, headlight and roof beacon, over the "
         "chassis's front end; the dark arch and mudguard of the front wheel are drawn on it, "
         "under the wheel."),
    Part(2, (176, 144, 538, 86), "Chassis: frame rails from the rear lamp to the front "
         "bumper, and the rear wheel's mudguard; under every other part."),
    Part(3, (194, 222, 306, 152), "Stake-rack bed on the chassis, the part the child taps: "
         "floor, posts and rails; the three grass rolls hang behind it at (93, 69), (199, 72) "
         "and (143, 85) of its box and show between the rails."),
    Part(4, (388, 222, 152, 256), "Loading crane over every part: turret on the chassis "
         "between bed and cab, column, and the boom folded back over the bed with its hook."),
    Part(5, (178, 116, 92, 92), "Rear lift-axle wheel, raised off the road behind the rear "
         "wheel; it stands still while the truck drives."),
    Part(5, (394, 116, 92, 92), "Front lift-axle wheel, raised off the road in front of the "
         "rear wheel; it stands still while the truck drives."),
    Part(6, (570, 94, 92, 92), "Front wheel, centred on its axle at (616, 140); the views "
         "spin it while the truck drives."),
    Part(7, (270, 94, 120, 120), "Rear wheel, 1.35 times the front one, centred on its axle "
         "at (330, 154); the views spin it while the truck drives."),
])]
