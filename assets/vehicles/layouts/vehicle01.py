"""Vehicle 1, the log loader (art/vehicle01.svg)."""

from vehicle_model import Part, Vehicle

VEHICLES = [
    Vehicle(1, "log loader", "vehicle01.svg", [
        Part(1, (259, 248, 300, 200), "Upper body: engine house, counterweight and cab; over "
             "the boom's foot. The fuel filler is on the cab side at (454, 316)."),
        Part(2, (238, 100, 440, 118), "Crawler track: belt and track frame, standing on the "
             "ground at y 100."),
        Part(3, (429, 410, 100, 250), "Boom: stands on the cab roof, its foot at the lower "
             "right corner (529, 410), its head plate at the top left carries the jib's pin.",
             anchor=(1, 0)),
        Part(4, (434, 587, 290, 56), "Jib: hangs behind the boom's head from its top left "
             "corner, the pivot it lifts about (to -20 degrees); the grab hangs at its tip.",
             anchor=(0, 1), parent=3),
        Part(5, (525, 299, 80, 307), "Jib ram: rises from the cab to the jib's underside; "
             "stretches upwards from its foot (to 1.3 high) while the jib lifts.",
             anchor=(0, 0)),
        Part(6, (672, 492, 90, 110), "Log grab: hangs from the jib's tip by its top left "
             "corner; the log it carries lies between its jaws.", anchor=(0, 1), parent=4),
        Part(7, (253, 104, 420, 196), "Track wheels and slewing ring, over the track and the "
             "body's lower edge; the running animation turns the wheels."),
    ], frames={8: (7, "the track wheels turned an eighth of a turn")},
        extras={"PA_Truck1_6_Up.png": (6, 60, "The grab's front jaw alone, shown over the "
                                                 "carried log so that the log lies inside "
                                                 "the grab.")}),
]
