"""Vehicle 12, the dump truck (art/vehicle12.svg)."""

from vehicle_model import Part, Vehicle

# The playground's rubble view drives this truck's layer at y -270 and drops the rubble into
# the layer at (426, 528), under the truck, aiming at the layer point (396, 414): so the dump
# body spans y 395 to 537 around those points and the truck stands on the ground at y 290,
# where its wheels show just above the screen's lower edge.
VEHICLES = [
    Vehicle(12, "dump truck", "vehicle12.svg", [
        Part(1, (256, 366, 504, 196), "The truck: open dump body (rim at y 537, the loaded "
             "rubble shows above it), cab and the visor over the cab."),
        Part(2, (268, 345, 492, 52), "Chassis, under the body and behind the wheels."),
        Part(3, (294, 286, 132, 132), "Back wheel, round about its middle (360, 352), "
             "standing on the ground at y 290; the views spin it."),
        Part(3, (594, 286, 132, 132), "Front wheel, the same image about (660, 352)."),
    ]),
]
