"""Vehicles 2, 6 and 15, one excavator with three tools (art/excavator.svg)."""

from vehicle_model import Part, Vehicle

def excavator(n, kind, tool, colour, tracks_box, tracks_drawn=None):
    """Vehicles 2, 6 and 15: one excavator drawing with three tools and three colours."""
    tools = {"hammer": "hammer=inline plate=none crusher=none",
             "plate": "hammer=none plate=inline crusher=none",
             "crusher": "hammer=none plate=none crusher=inline"}
    tool_parts = {
        "hammer": Part(7, (792, 196, 60, 164), "Hydraulic hammer: hangs from the arm's end by "
                       "the top middle of its bracket; the views shake it 10 points up and "
                       "down over the rock.", anchor=(0.5, 1), parent=6),
        "plate": Part(7, (762, 226, 120, 134), "Plate compactor: hangs from the arm's end by "
                      "the top middle of its bracket; the views shake it 10 points up and "
                      "down on the sand.", anchor=(0.5, 1), parent=6),
        "crusher": Part(7, (767, 196, 110, 164), "Demolition crusher: hangs from the arm's end "
                        "by the top middle of its bracket and swings about it.",
                        anchor=(0.5, 1), parent=6),
    }
    return Vehicle(n, kind, "excavator.svg", [
        Part(1, (186, 214, 218, 180), "Engine house with its exhaust, on the turret deck "
             "behind the cab."),
        Part(2, (160, 208, 96, 130), "Counterweight at the back of the turret, under the "
             "engine house."),
        Part(3, (430, 270, 392, 322), "Boom: its foot pin the lower left corner, hidden "
             "behind the cab, about which it rises; the arm hangs from its tip pin at "
             "(790, 520).", anchor=(0, 0)),
        Part(4, (548, 456, 170, 96), "Arm cylinder lying on the boom.", parent=3),
        Part(5, (460, 214, 126, 226), "Boom cylinder, from the deck behind the cab up to the "
             "boom's underside; it turns with the boom.", parent=3),
        Part(6, (735, 340, 110, 180), "Arm: hangs from the boom's tip pin by its top middle "
             "and swings about it; the tool hangs at its lower end, (822, 360).",
             anchor=(0.5, 1), parent=3),
        tool_parts[tool],
        Part(8, tracks_box, "Crawler tracks, turret deck and cab, over everything else: the "
             "cab hides the boom's foot. The running animation turns the wheels, moves the "
             "track links and flashes the roof light.", drawn=tracks_drawn),
    ], frames={9: (8, "the wheels turned, the links moved on and the light lit")},
        params=f"body=@{colour} body_dark=@{colour}_dark {tools[tool]}")


VEHICLES = [
    excavator(2, "hydraulic hammer", "hammer", "orange", (180, 96, 388, 316)),
    excavator(6, "compactor", "plate", "green", (180, 96, 388, 316)),
    # The loading screen shows part 8 alone, centred at y 170 at scale 1.2, as a vehicle
    # driving on the spot: the box reaches 140 points below the tracks, empty, so that there
    # the tracks stand on the far edge of the road, just above the loading lights.
    excavator(15, "demolition excavator", "crusher", "red", (180, -124, 388, 536),
              tracks_drawn=(180, 96, 388, 316)),
]
