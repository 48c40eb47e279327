"""Vehicle 7, the trencher (art/vehicle07.svg)."""

from vehicle_model import Part, Vehicle

VEHICLES = [
    Vehicle(7, "trencher", "vehicle07.svg", [
        Part(1, (340, 182, 308, 166), "Engine house with its counterweight and exhaust, over "
             "the boom's foot, the boom ram's foot and the cab's lower edge; the fuel filler "
             "is on its side at (390, 278)."),
        Part(2, (490, 286, 132, 132), "Cab on the engine house."),
        Part(3, (596, 244, 200, 204), "Boom: its foot pin the lower left corner, behind the "
             "engine house; the mast hangs behind its tip pin at (772, 424).", anchor=(0, 0)),
        Part(4, (608, 226, 128, 134), "Boom ram, from inside the engine house up to the "
             "boom's underside."),
        Part(5, (760, 222, 56, 330), "Mast: pinned behind the boom's tip at (772, 424), "
             "hanging from it by its top left corner; carries the feed ram and the drill.",
             anchor=(0, 1), parent=3),
        Part(6, (776, 364, 24, 152), "Feed ram on the mast; its rod's end stays under the "
             "drill's motor when the drill sinks.", parent=5),
        Part(7, (348, 96, 372, 100), "Crawler tracks, over the engine house's lower edge; "
             "the running animation turns the wheels and moves the links."),
        Part(9, (760, 186, 56, 202), "Drill's motor and auger: hang on the mast by their top "
             "middle; the auger's tip at (788, 192) is over the hole it digs. The views sink "
             "it 10 points and run the working animation, which turns the auger's flights.",
             anchor=(0.5, 1), parent=5),
    ], frames={8: (7, "the wheels turned and the links moved on"),
               10: (9, "the auger's flights turned half a pitch and the motor's mark moved")}),
]
