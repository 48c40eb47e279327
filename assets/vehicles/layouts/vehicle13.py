"""Vehicle 13, the road roller (art/vehicle13.svg)."""

from vehicle_model import Part, Vehicle

# The fuel station puts its flat tyre over the spinning back tyre at (361, 255) (at most 101
# across) and its cap on the filler at (460, 389), with the holder at 1.3 times and the
# vehicle's layer at (99, -92): there the road is at screen y 60, which is the holder's y 205,
# so the roller stands on the ground at y 205.
VEHICLES = [
    Vehicle(13, "road roller", "vehicle13.svg", [
        Part(1, (290, 226, 460, 240), "Body with the engine, seat, steering wheel and the "
             "frame that holds the drum; the fuel filler on top at (460, 389); the views "
             "tap it."),
        Part(2, (310, 204, 102, 102), "Back tyre, round about its middle (361, 255), 99 "
             "across, standing on the ground at y 205; the views spin it and the fuel "
             "station pumps it up."),
        Part(3, (324, 382, 212, 186), "Roof on its two posts, over the seat."),
        Part(4, (574, 201, 152, 152), "Steel drum about (650, 277), behind the frame; the "
             "running animation rolls it."),
    ], frames={5: (4, "the drum's face turned by 45 degrees")}),
]
