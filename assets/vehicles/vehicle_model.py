"""What a vehicle's layout table says: its parts, each with the box of the vehicle's drawing
that its image shows, its anchor point and the part it hangs from. The tables are in layouts/,
one module per drawing; vehicle_layout.py turns them into the image table and the game's part
positions."""

# The drawings are in design points, y up; SVG counts y down from the top of this height.
DRAWING_HEIGHT = 768
CENTRE = (0.5, 0.5)


class Part:
    """One part: its image number, the box of the drawing it shows (left, bottom, width,
    height), its anchor point, the part it hangs from (0: the holder), what it is and, where
    the image holds empty room, the box its drawing covers."""

    def __init__(self, image, box, role, anchor=CENTRE, parent=0, drawn=None):
        self.image = image
        self.box = box
        self.role = role
        self.anchor = anchor
        self.parent = parent
        # The box the part's drawing covers, where the image's box leaves room around it.
        self.drawn = drawn or box

    def anchor_point(self):
        left, bottom, width, height = self.box
        return (left + self.anchor[0] * width, bottom + self.anchor[1] * height)


class Vehicle:
    """A vehicle: its kind, its drawing and the drawing's parameters, its parts in part
    order, and its other images: frames {image: (part image it alternates with, role)} and
    extras {name: (image whose box it shares, n of its group, role)}."""

    def __init__(self, number, kind, drawing, parts, frames=None, extras=None, params=""):
        self.number = number
        self.kind = kind
        self.drawing = drawing
        self.parts = parts
        self.frames = frames or {}
        self.extras = extras or {}
        self.params = params
