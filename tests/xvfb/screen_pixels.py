#!/usr/bin/python3
# SPDX-License-Identifier: LGPL-3.0-or-later
"""Reads the 640x480 picture back out of a screenshot of the korvanda window.

The window shows the picture scaled by a whole factor and centred, so a
logical pixel (x, y) is the block whose centre is sampled here. Given the
geometry of the picture itself at 4:3 (full screen), the scale is whatever
it is, whole or not.

  screen_pixels.py count SHOT WX,WY,WW,WH RRGGBB LEFT TOP RIGHT BOTTOM
      number of logical pixels in the box (inclusive) showing that colour
  screen_pixels.py colour SHOT WX,WY,WW,WH X Y
      the colour of one logical pixel, as RRGGBB
  screen_pixels.py differences SHOT WX,WY,WW,WH FRAME.png
      number of logical pixels whose colour differs from the frame's
"""
import sys

from PIL import Image


def screen_point(geometry, x, y):
    wx, wy, ww, wh = geometry
    if ww * 480 == wh * 640:
        scale = ww / 640
        return int(wx + (x + 0.5) * scale), int(wy + (y + 0.5) * scale)
    scale = max(1, min(ww // 640, wh // 480))
    left = wx + (ww - 640 * scale) // 2
    top = wy + (wh - 480 * scale) // 2
    return left + x * scale + scale // 2, top + y * scale + scale // 2


def main(argv):
    command, shot, geometry_text = argv[1], argv[2], argv[3]
    geometry = tuple(int(v) for v in geometry_text.split(","))
    image = Image.open(shot).convert("RGB")
    pixels = image.load()

    def colour_at(x, y):
        sx, sy = screen_point(geometry, x, y)
        if not (0 <= sx < image.width and 0 <= sy < image.height):
            return None
        return "%02X%02X%02X" % pixels[sx, sy]

    if command == "count":
        wanted = argv[4].upper()
        left, top, right, bottom = (int(v) for v in argv[5:9])
        print(sum(1 for y in range(top, bottom + 1) for x in range(left, right + 1)
                  if colour_at(x, y) == wanted))
    elif command == "colour":
        print(colour_at(int(argv[4]), int(argv[5])))
    elif command == "differences":
        # Logical pixels whose colour differs from those of a 640x480 PNG.
        frame = Image.open(argv[4]).convert("RGB").load()
        print(sum(1 for y in range(480) for x in range(640)
                  if colour_at(x, y) != "%02X%02X%02X" % frame[x, y]))
    else:
        sys.exit("unknown command " + command)


if __name__ == "__main__":
    main(sys.argv)
