"""Vehicle 16, the tipper truck (art/vehicle16.svg)."""

from vehicle_model import Part, Vehicle

VEHICLES = [Vehicle(16, "tipper truck", "vehicle16.svg", [
    Part(1, (500, 140, 200, 300), "Cab with its window, headlight and the mudguard over the "
         "front wheel; over every other part."),
    Part(2, (86, 174, 626, 78), "Chassis: frame rails from the rear lamp to the front "
         "bumper, the subframe the body rests on and the body's hinge bracket at the rear end; "
         "under every other part."),
    Part(3, (402, 224, 36, 170), "Tipping ram on the chassis under the body's front; its "
         "upper stages are hidden behind the body at rest and fill the gap when it tips.",
         anchor=(1, 0)),
    Part(4, (96, 240, 404, 180), "Tipping body, the part the child taps: pivots at its lower "
         "left corner, the hinge pin at the chassis's rear end, and tips counter-clockwise "
         "(to -20 degrees) to pour its load out at the back; the loads hang behind it at "
         "about (193, 144) of its box, the rim at 174.", anchor=(0, 0)),
    Part(5, (94, 140, 264, 92), "Mudguards and dark arches over the two rear wheels."),
    Part(6, (364, 170, 116, 56), "Fuel tank on the chassis side."),
    Part(7, (114, 94, 112, 112), "Rear wheel, centred on its axle at (170, 150); the views "
         "spin the three wheels while the truck drives."),
    Part(7, (226, 94, 112, 112), "Middle wheel, centred on its axle at (282, 150)."),
    Part(7, (544, 94, 112, 112), "Front wheel, centred on its axle at (600, 150)."),
])]
