#!/usr/bin/env python3
"""Draws a contact sheet: every image of the images table (or the PNG files given), each on a
checkerboard (so transparency shows) with its name and pixel size, scaled down to fit its cell
but never up. The sheet is an SVG of embedded PNGs rendered by rsvg-convert."""

import argparse
import base64
import html
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import assetlib  # noqa: E402
from render_svg import png_size  # noqa: E402

CELL_WIDTH, CELL_HEIGHT, LABEL = 260, 230, 34


def sheet(paths, columns, title):
    rows = (len(paths) + columns - 1) // columns
    width, height = columns * CELL_WIDTH, rows * CELL_HEIGHT + 50
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"'
             f' width="{width}" height="{height}" viewBox="0 0 {width} {height}">',
             '<defs><pattern id="check" width="16" height="16" patternUnits="userSpaceOnUse">'
             '<rect width="16" height="16" fill="#b4b4b4"/>'
             '<rect width="8" height="8" fill="#969696"/>'
             '<rect x="8" y="8" width="8" height="8" fill="#969696"/></pattern></defs>',
             f'<rect width="{width}" height="{height}" fill="#ffffff"/>',
             f'<text x="12" y="34" font-family="Liberation Sans" font-size="24" '
             f'font-weight="bold">{html.escape(title)}</text>']
    for index, path in enumerate(paths):
        with open(path, "rb") as image:
            data = image.read()
        w, h = png_size(data)
        x0 = (index % columns) * CELL_WIDTH
        y0 = (index // columns) * CELL_HEIGHT + 50
        box_w, box_h = CELL_WIDTH - 16, CELL_HEIGHT - LABEL - 12
        scale = min(1.0, box_w / w, box_h / h)
        dw, dh = w * scale, h * scale
        x, y = x0 + 8 + (box_w - dw) / 2, y0 + 6 + (box_h - dh) / 2
        encoded = base64.b64encode(data).decode()
        name = html.escape(os.path.basename(path))
        label_x = x0 + CELL_WIDTH / 2
        shown = "" if scale == 1 else f" (shown at {scale:.0%})"
        parts += [f'<rect x="{x:.1f}" y="{y:.1f}" width="{dw:.1f}" height="{dh:.1f}" '
                  f'fill="url(#check)"/>',
                  f'<image x="{x:.1f}" y="{y:.1f}" width="{dw:.1f}" height="{dh:.1f}" '
                  f'xlink:href="data:image/png;base64,{encoded}"/>',
                  f'<text x="{label_x}" y="{y0 + CELL_HEIGHT - 22}" font-family="Liberation Sans" '
                  f'font-size="13" text-anchor="middle">{name}</text>',
                  f'<text x="{label_x}" y="{y0 + CELL_HEIGHT - 6}" font-family="Liberation Sans" '
                  f'font-size="12" fill="#666" text-anchor="middle">{w} x {h}{shown}</text>']
    parts.append("</svg>")
    return "\n".join(parts)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--table", action="append", default=[],
                        help="an images table: show every image it makes (may be repeated)")
    parser.add_argument("--pack", help="the folder holding the images of the table")
    parser.add_argument("--out", required=True)
    parser.add_argument("--columns", type=int, default=8)
    parser.add_argument("--rsvg", default="rsvg-convert")
    parser.add_argument("images", nargs="*", help="PNG files to show instead of a table")
    args = parser.parse_args()

    paths = list(args.images)
    for table in args.table:
        paths += [os.path.join(args.pack, image.name) for image in assetlib.read_images(table)]
    title = f"{len(paths)} images"
    svg = sheet(paths, args.columns, title)
    result = subprocess.run([args.rsvg, "--format", "png"], input=svg.encode(),
                            capture_output=True, check=False)
    if result.returncode != 0:
        sys.exit(f"contact_sheet: rsvg-convert failed: {result.stderr.decode().strip()}")
    assetlib.write_atomically(args.out, result.stdout)
    print(f"contact sheet of {len(paths)} images: {args.out}")


if __name__ == "__main__":
    try:
        main()
    except (assetlib.TableError, OSError) as error:
        sys.exit(f"contact_sheet: {error}")
