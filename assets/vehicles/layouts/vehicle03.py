"""Vehicle 3, the bulldozer (art/vehicle03.svg)."""

from vehicle_model import Part, Vehicle

VEHICLES = [
    Vehicle(3, "bulldozer", "vehicle03.svg", [
        Part(1, (484, 142, 350, 212), "Body: hull, engine hood with its exhaust, rear bumper "
             "and the fuel tank behind the cab, its filler cap on top at (532, 292)."),
        Part(2, (548, 244, 148, 158), "Cab on the hull, between the tank and the hood."),
        Part(3, (716, 98, 184, 208), "Blade on its push arm and lift ram, behind the body "
             "and the wheels; the views point at the grass in front of it, 100 right of and "
             "80 below its anchor.", anchor=(0.6, 0.71)),
        Part(4, (531, 100, 110, 110), "Back wheel, 110 across, spinning about its centre; "
             "the fuel station's flat tyre goes over it."),
        Part(4, (711, 100, 110, 110), "Front wheel: the back wheel's image again."),
    ]),
]
