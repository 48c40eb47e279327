"""Vehicle 4, the digger (art/vehicle04.svg)."""

from vehicle_model import Part, Vehicle

VEHICLES = [Vehicle(4, "digger", "vehicle04.svg", [
    Part(1, (184, 204, 356, 200), "Upper body: cab, engine house and counterweight on the "
         "turret deck, over the boom's foot; the views tap it."),
    Part(2, (520, 96, 112, 110), "Dozer blade at the front of the tracks, its arms behind "
         "them."),
    Part(3, (440, 290, 312, 302), "Boom: its foot pin the lower left corner, hidden behind "
         "the cab, about which it dips (to 10 degrees); the arm hangs from its tip pin at "
         "(720, 520).", anchor=(0, 0)),
    Part(4, (540, 452, 180, 104), "Arm cylinder lying on the boom.", parent=3),
    Part(5, (674, 280, 200, 300), "Arm with its bucket cylinder: hangs from the boom's tip pin "
         "at its anchor (0.23, 0.8) and swings about it to dig (to -65 degrees); the bucket "
         "hangs at its lower end, (800, 310).", anchor=(0.23, 0.8), parent=3),
    Part(6, (464, 214, 126, 226), "Boom cylinder, from the deck behind the cab up to the "
         "boom's underside; it turns with the boom.", parent=3),
    Part(7, (722, 190, 130, 120), "Bucket: hangs from the arm's end at its anchor (0.6, 1), "
         "the pin it curls about; its teeth point back at the machine.", anchor=(0.6, 1),
         parent=5),
    Part(8, (190, 96, 376, 106), "Crawler tracks, over the body's lower edge; the running "
         "animation turns the wheels and moves the links."),
], frames={9: (8, "the wheels turned and the links moved on")})]
