"""Vehicle 11, the crane truck (art/vehicle11.svg)."""

from vehicle_model import Part, Vehicle

# The hook hangs at x 950 with its tip at y 490: the house carries the roof centred at (954,
# 417) under it, and tipping the boom by 15 degrees lowers a load hung on the hook by about
# 160 points onto the bridge's dividers. The hook's box is 284 wide so that the loads the views
# hang on it (142 points in from its left edge, just under its lower edge) are centred under
# the hook. The boom's head reaches x 982 and y 655: in the fuel station (holder at 1.2, layer
# at (65, 55)) that is screen x 1141 and y 764, inside its view squeezed to 0.8 (x -128 to
# 1152).
VEHICLES = [
    Vehicle(11, "crane truck", "vehicle11.svg", [
        Part(1, (224, 160, 596, 200), "The truck: chassis, deck with a toolbox and the "
             "driver's cab; the views tap it."),
        Part(2, (238, 222, 290, 160), "Crane house on the deck: engine house, counterweight, "
             "the fuel tank on its roof (middle (422, 332), under the fuel station's cap), "
             "operator's cab and the bracket of the boom's foot pin, over the boom's foot."),
        Part(3, (360, 320, 590, 326), "Lattice boom: its foot pin the lower left corner, "
             "behind the bracket, about which it tips down to set a load (15 degrees).",
             anchor=(0, 0)),
        Part(4, (878, 566, 108, 92), "Boom head with the cable's sheave at (950, 624), over "
             "the boom's end.", parent=3),
        Part(5, (940, 562, 20, 68), "Hoist cable from the sheave down to the hook block, "
             "behind the boom.", parent=3),
        Part(6, (808, 490, 284, 82), "Hook block and hook: hangs from the cable's end by its "
             "top middle (950, 572); the hook's tip is the lower edge, the loads hang under "
             "it.", anchor=(0.5, 1), parent=3),
        Part(7, (270, 98, 496, 102), "Wheels, over the chassis; the running animation turns "
             "them."),
    ], frames={8: (7, "the wheels turned by 45 degrees")}),
]
