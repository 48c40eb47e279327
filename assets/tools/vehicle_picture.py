"""Pictures of a whole vehicle, or of one piece of it, from the vehicle's part drawing.

A vehicle drawing (assets/vehicles/art/) holds one group per part image, shown for its number
n through data-from / data-until. A picture names the parts it assembles instead of one n:

- parts=1+3+4+4@96:0   the placements drawn: the part groups of these numbers, in the
               drawing's order, which is the order the game draws the parts in at rest (a
               CTest compares the two); a group given twice is drawn again moved by
               (dx, dy) design points (the drawing has one wheel, the vehicle three);
- piece=2+5    only what these placements (counted from 1) show of the assembled picture:
               every pixel belongs to the placement drawn on top there, so the pieces of a
               vehicle are disjoint and together make exactly the assembled picture. A
               placement may be split in design points: 1<400 is what placement 1 shows left
               of x 400, 1>400 right of it, 1^300 above y 300, 1>400_300 right and below;
- look=grey    the picture in the jigsaw's flat grey (its silhouette);
- look=film    the wash's grime over the silhouette: a thin dull film of the colour film=...
               that lets the vehicle's own colours show through, and, with grime=..., the
               <pattern id="grime"> of that drawing (mud, drips, suds) tiled over the
               silhouette; the rinse washes it off, so it must not hide the paint.

render_svg.py calls compose() for a drawing that is given parts; everything else about the
drawing (the template, the viewBox, the size) is as for any other image.
"""

import copy
import re
import struct
import zlib
import xml.etree.ElementTree as ET

SVG_NS = "http://www.w3.org/2000/svg"
# A region far larger than any picture, in the drawing's user space: filters and masks work on
# the whole of it (their default region, the element's box, would clip off wide strokes).
_EVERYWHERE = {"x": "-4000", "y": "-4000", "width": "9000", "height": "9000"}
_WHITE = "0 0 0 0 1  0 0 0 0 1  0 0 0 0 1  0 0 0 1 0"
_BLACK = "0 0 0 0 0  0 0 0 0 0  0 0 0 0 0  0 0 0 1 0"
# The jigsaw's grey: the drawing's light and dark kept as a soft blue-grey.
# The wash's film is thin: the vehicle's paint must show through the grime, or the rinse looks
# like it washes the colour off.
_FILM_OPACITY = "0.22"
_GREY = "0.07 0.24 0.02 0 0.52  0.07 0.24 0.02 0 0.53  0.07 0.24 0.02 0 0.56  0 0 0 1 0"


class PictureError(Exception):
    pass


def _tag(name):
    return f"{{{SVG_NS}}}{name}"


def placements(text):
    """The placements of "1+3+4+4@96:0": (group number, dx, dy), a group drawn again moved by
    (dx, dy) design points for a repeated part (the drawing has one wheel, the vehicle three)."""
    result = []
    for item in text.split("+"):
        group, _, offset = item.partition("@")
        dx, _, dy = offset.partition(":")
        try:
            result.append((int(group), float(dx or 0), float(dy or 0)))
        except ValueError:
            raise PictureError(f"not a placement: {item!r}") from None
    return result


def piece_items(text):
    """The items of a piece: (placement, clip) with clip None for a whole placement, else the
    box (x0, y0, x1, y1) of the drawing that the item keeps of it. Placements count from 1;
    ">x" keeps what lies right of x, "<x" left of it, "^y" above y, "_y" below it."""
    items = []
    for item in text.split("+"):
        match = re.fullmatch(r"(\d+)((?:[<>^_]-?[\d.]+)*)", item)
        if not match:
            raise PictureError(f"not a piece item: {item!r}")
        clip = None
        if match.group(2):
            clip = [-4000.0, -4000.0, 5000.0, 5000.0]
            for mark, value in re.findall(r"([<>^_])(-?[\d.]+)", match.group(2)):
                at = {">": 0, "^": 1, "<": 2, "_": 3}[mark]
                clip[at] = float(value)
        items.append((int(match.group(1)), clip and tuple(clip)))
    return items


def _range(element):
    first = element.attrib.pop("data-from", None)
    last = element.attrib.pop("data-until", None)
    if first is None and last is None:
        return None
    return (int(first) if first else -10**9, int(last) if last else 10**9)


def _select(element, active, tops):
    """Keeps the children whose range holds a number still active, noting the outermost kept
    group of each part number in `tops` as (element, parent, numbers)."""
    for child in list(element):
        span = _range(child)
        if span is None:
            _select(child, active, tops)
            continue
        inside = {p for p in active if span[0] <= p <= span[1]}
        if not inside:
            element.remove(child)
            continue
        if tops is not None:
            tops.append((child, element, inside))
        _select(child, inside, None)


def _filter(defs, name, matrix):
    f = ET.SubElement(defs, _tag("filter"), {"id": name, "filterUnits": "userSpaceOnUse",
                                             "color-interpolation-filters": "sRGB",
                                             **_EVERYWHERE})
    ET.SubElement(f, _tag("feColorMatrix"), {"type": "matrix", "values": matrix})


def _clip(defs, name, box):
    x0, y0, x1, y1 = box
    clip = ET.SubElement(defs, _tag("clipPath"), {"id": name})
    ET.SubElement(clip, _tag("rect"), {"x": f"{x0:g}", "y": f"{y0:g}", "width": f"{x1 - x0:g}",
                                       "height": f"{y1 - y0:g}"})


def compose(root, parts, piece=None, look=None, film=None, grime=None):
    """Turns the expanded drawing `root` into the picture of the placements `parts`, cut to
    `piece`, in the look `look` (`grime`: the pattern element the film look tiles)."""
    placed = placements(parts)
    tops = []
    _select(root, {group for group, _, _ in placed}, tops)
    if not tops:
        raise PictureError(f"no group of the drawing shows any of the parts {parts}")
    layer = tops[0][1]
    if any(parent is not layer for _, parent, _ in tops):
        raise PictureError("the part groups must be children of one group")
    defs = root.find(_tag("defs"))
    if defs is None:
        defs = ET.Element(_tag("defs"))
        root.insert(0, defs)

    # The assembled picture: each kept group once for every placement of its number, in the
    # drawing's order, a repeated part right after the first.
    content = ET.Element(_tag("g"))
    owner = []  # the placement (1-based) each child of content draws, 0 for none
    top_of = {id(group): inside for group, _, inside in tops}
    for child in list(layer):
        layer.remove(child)
        inside = top_of.get(id(child))
        if inside is None:
            content.append(child)
            owner.append(0)
            continue
        for index, (group, dx, dy) in enumerate(placed, start=1):
            if group not in inside:
                continue
            copy_of = copy.deepcopy(child)
            if dx or dy:
                moved = ET.Element(_tag("g"), {"transform": f"translate({dx:g} {dy:g})"})
                moved.append(copy_of)
                copy_of = moved
            content.append(copy_of)
            owner.append(index)
    layer.append(content)

    if piece:
        items = piece_items(piece)
        _filter(defs, "vp-white", _WHITE)
        _filter(defs, "vp-black", _BLACK)
        mask = ET.SubElement(defs, _tag("mask"), {"id": "vp-piece", "maskUnits": "userSpaceOnUse",
                                                  "maskContentUnits": "userSpaceOnUse",
                                                  **_EVERYWHERE})
        # The mask is the assembled picture with this piece's placements white and the rest
        # black: where another part lies on top, the pixel is the other piece's. It is used in
        # the layer's own space, so its copy keeps the layer's look (strokes) but not its
        # transform.
        shadow = ET.SubElement(mask, _tag("g"), {
            key: value for key, value in layer.attrib.items() if key != "transform"})
        clips = 0
        for child, index in zip(content, owner):
            whole = any(p == index and clip is None for p, clip in items)
            black = ET.SubElement(shadow, _tag("g"),
                                  {"filter": "url(#vp-white)" if whole else "url(#vp-black)"})
            black.append(copy.deepcopy(child))
            for p, clip in items:
                if p != index or clip is None:
                    continue
                clips += 1
                _clip(defs, f"vp-clip{clips}", clip)
                white = ET.SubElement(shadow, _tag("g"), {"filter": "url(#vp-white)",
                                                          "clip-path": f"url(#vp-clip{clips})"})
                white.append(copy.deepcopy(child))
        content.set("mask", "url(#vp-piece)")

    if look in (None, "", "none"):
        return
    if look == "grey":
        _filter(defs, "vp-look", _GREY)
    elif look == "film":
        if not film:
            raise PictureError("the film look needs its colour, film=...")
        look_filter = ET.SubElement(defs, _tag("filter"), {
            "id": "vp-look", "filterUnits": "userSpaceOnUse", **_EVERYWHERE})
        ET.SubElement(look_filter, _tag("feFlood"), {"flood-color": film,
                                                      "flood-opacity": _FILM_OPACITY})
        ET.SubElement(look_filter, _tag("feComposite"), {"in2": "SourceAlpha",
                                                         "operator": "in"})
    else:
        raise PictureError(f"no look named {look!r}")
    wrapper = ET.Element(_tag("g"), {"filter": "url(#vp-look)"})
    layer.remove(content)
    wrapper.append(content)
    layer.append(wrapper)
    if look == "film" and grime is not None:
        _tile_over_silhouette(defs, layer, content, grime)


def _tile_over_silhouette(defs, layer, content, pattern):
    """Adds to `layer` the pattern tiled over the silhouette of `content` (its alpha as a
    mask, in the layer's own space like the piece mask)."""
    pattern = copy.deepcopy(pattern)
    pattern.set("id", "vp-grime")
    defs.append(pattern)
    _filter(defs, "vp-white", _WHITE)
    mask = ET.SubElement(defs, _tag("mask"), {"id": "vp-silhouette",
                                              "maskUnits": "userSpaceOnUse",
                                              "maskContentUnits": "userSpaceOnUse",
                                              **_EVERYWHERE})
    shadow = ET.SubElement(mask, _tag("g"), {
        key: value for key, value in layer.attrib.items() if key != "transform"})
    white = ET.SubElement(shadow, _tag("g"), {"filter": "url(#vp-white)"})
    white.append(copy.deepcopy(content))
    ET.SubElement(layer, _tag("rect"), {**_EVERYWHERE, "fill": "url(#vp-grime)",
                                        "mask": "url(#vp-silhouette)"})


def read_alpha(png):
    """(width, height, alpha values row by row) of an 8-bit RGBA or RGB PNG as rsvg-convert
    writes it (an RGB one is opaque)."""
    pos, idat = 8, b""
    while pos < len(png):
        length, kind = struct.unpack(">I4s", png[pos:pos + 8])
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", png[pos + 8:pos + 18])
            if depth != 8 or colour not in (2, 6):
                raise PictureError("expected an 8-bit RGBA or RGB PNG")
        elif kind == b"IDAT":
            idat += png[pos + 8:pos + 8 + length]
        pos += 12 + length
    raw = zlib.decompress(idat)
    step = 4 if colour == 6 else 3
    stride = width * step
    alpha, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for x in range(stride):
            left = line[x - step] if x >= step else 0
            up = previous[x]
            corner = previous[x - step] if x >= step else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc
                                      else corner)) & 255
        alpha.extend(line[3::4] if step == 4 else [255] * width)
        previous = line
    return width, height, alpha
