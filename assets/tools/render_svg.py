#!/usr/bin/env python3
"""Draws one PNG of the pack from an SVG drawing in assets/art/.

The drawing is a template:
- ${name} takes a colour of assets/palette.txt or a parameter given with --param (a numbered
  family passes its number as n); a parameter value @name stands for the palette colour name;
- an element with data-from="k" is drawn only when n >= k, data-until="k" only when n <= k,
  so one drawing shows a building site at every stage of its views;
- a vehicle drawing given parts=... instead of n draws those parts assembled, or one piece of
  them (tools/vehicle_picture.py); grime=FILE.svg names the drawing whose <pattern id="grime">
  the wash's film look tiles over the vehicle.
The drawing's viewBox must have the aspect of the size in the images table (the table decides
the pixel size, the drawing only its shapes); the result is checked to have that size.
"""

import argparse
import os
import struct
import subprocess
import sys
import xml.etree.ElementTree as ET
from string import Template

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import assetlib  # noqa: E402
import vehicle_picture  # noqa: E402

SVG_NS = "http://www.w3.org/2000/svg"
ET.register_namespace("", SVG_NS)
ET.register_namespace("xlink", "http://www.w3.org/1999/xlink")


class DrawingError(Exception):
    pass


def expand(template_text, values, width, height, source="drawing"):
    """The SVG text of the drawing for the given values, sized width x height."""
    try:
        text = Template(template_text).substitute(values)
    except KeyError as missing:
        raise DrawingError(f"{source}: no colour or parameter named {missing}") from None
    except ValueError as bad:
        raise DrawingError(f"{source}: {bad}") from None
    try:
        root = ET.fromstring(text)
    except ET.ParseError as bad:
        raise DrawingError(f"{source}: {bad}") from None
    if "parts" in values:
        try:
            vehicle_picture.compose(root, values["parts"], values.get("piece"),
                                    values.get("look"), values.get("film"),
                                    _grime_pattern(values))
        except vehicle_picture.PictureError as bad:
            raise DrawingError(f"{source}: {bad}") from None
    else:
        stage = values.get("n")
        _keep_stage(root, int(stage) if stage is not None else None, source)

    view_box = root.get("viewBox")
    if not view_box:
        raise DrawingError(f"{source}: the root element needs a viewBox")
    _, _, box_width, box_height = (float(v) for v in view_box.replace(",", " ").split())
    if abs(box_width / box_height - width / height) > 0.005 * (width / height):
        raise DrawingError(
            f"{source}: viewBox {box_width:g}x{box_height:g} does not have the aspect of "
            f"{width}x{height}")
    root.set("width", str(width))
    root.set("height", str(height))
    return ET.tostring(root, encoding="unicode")


def _grime_pattern(values):
    """The <pattern id="grime"> of the drawing named by grime=..., expanded with the same
    values, or None."""
    path = values.get("grime")
    if not path:
        return None
    with open(path, encoding="utf-8") as drawing:
        source = drawing.read()
    try:
        root = ET.fromstring(Template(source).substitute(values))
    except (KeyError, ValueError, ET.ParseError) as bad:
        raise DrawingError(f"{path}: {bad}") from None
    pattern = root.find(f".//{{{SVG_NS}}}pattern[@id='grime']")
    if pattern is None:
        raise DrawingError(f"{path}: no <pattern id=\"grime\">")
    return pattern


def _keep_stage(element, stage, source):
    for child in list(element):
        first = child.attrib.pop("data-from", None)
        last = child.attrib.pop("data-until", None)
        if (first or last) and stage is None:
            raise DrawingError(f"{source}: data-from/data-until need the parameter n")
        if (first and stage < int(first)) or (last and stage > int(last)):
            element.remove(child)
        else:
            _keep_stage(child, stage, source)


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise DrawingError("rsvg-convert did not write a PNG")
    return struct.unpack(">II", data[16:24])


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--svg", required=True)
    parser.add_argument("--palette", required=True)
    parser.add_argument("--size", required=True, help="WIDTHxHEIGHT in pixels")
    parser.add_argument("--out", required=True)
    parser.add_argument("--param", action="append", default=[], help="key=value")
    parser.add_argument("--rsvg", default="rsvg-convert")
    args = parser.parse_args()

    width, height = (int(v) for v in args.size.split("x"))
    palette = assetlib.read_palette(args.palette)
    values = dict(palette)
    for item in args.param:
        key, _, value = item.partition("=")
        if key in values:
            raise DrawingError(f"parameter {key} hides the palette colour of that name")
        if value.startswith("@"):
            if value[1:] not in palette:
                raise DrawingError(f"parameter {key}: no palette colour {value[1:]}")
            value = palette[value[1:]]
        values[key] = value
    with open(args.svg, encoding="utf-8") as drawing:
        svg = expand(drawing.read(), values, width, height, args.svg)

    result = subprocess.run([args.rsvg, "--format", "png", "-w", str(width), "-h", str(height)],
                            input=svg.encode(), capture_output=True, check=False)
    if result.returncode != 0:
        raise DrawingError(f"{args.svg}: rsvg-convert failed: {result.stderr.decode().strip()}")
    if png_size(result.stdout) != (width, height):
        raise DrawingError(f"{args.svg}: drawn at {png_size(result.stdout)}, not {args.size}")
    assetlib.write_atomically(args.out, result.stdout)


if __name__ == "__main__":
    try:
        main()
    except (DrawingError, assetlib.TableError, OSError) as error:
        sys.exit(f"render_svg: {error}")
