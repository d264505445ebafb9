#!/usr/bin/env python3
"""Writes the default palette resources/Pallets/Windows XP.pal.

A palette file is "Pal" followed by 45 little-endian 32-bit packed colours (0x00BBGGRR),
9 columns by 5 rows, row by row. The grids show only columns 0-7 of rows 0-3; column 8 and
row 4 are kept in the file but never shown.

Usage: tools/make_default_pallet.py [output path]
"""

import pathlib
import struct
import sys

# The visible 8 x 4 grid: hues from red to magenta across, a neutral column at the right.
VISIBLE = [
    # light tints
    [(255, 128, 128), (255, 192, 128), (255, 255, 128), (128, 255, 128),
     (128, 255, 255), (128, 160, 255), (255, 128, 255), (255, 255, 255)],
    # full colours
    [(255, 0, 0), (255, 128, 0), (255, 255, 0), (0, 255, 0),
     (0, 255, 255), (0, 0, 255), (255, 0, 255), (192, 192, 192)],
    # dark shades
    [(128, 0, 0), (128, 64, 0), (128, 128, 0), (0, 128, 0),
     (0, 128, 128), (0, 0, 128), (128, 0, 128), (128, 128, 128)],
    # desktop colours: title bar blue, selection blue, desktop blue, start green,
    # tooltip cream, button face, dark grey, black
    [(0, 84, 227), (49, 106, 197), (58, 110, 165), (58, 161, 57),
     (255, 255, 225), (236, 233, 216), (64, 64, 64), (0, 0, 0)],
]

# Column 8 (rows 0-3): more greys.
HIDDEN_COLUMN = [(240, 240, 240), (224, 224, 224), (160, 160, 160), (32, 32, 32)]

# Row 4 (columns 0-8): softer desktop tones.
HIDDEN_ROW = [(255, 224, 224), (255, 240, 208), (255, 255, 224), (224, 255, 224),
              (224, 255, 255), (224, 232, 255), (255, 224, 255), (244, 242, 232),
              (212, 208, 200)]


def packed(rgb):
    red, green, blue = rgb
    return red + 256 * green + 65536 * blue


def pallet_bytes():
    rows = [row + [extra] for row, extra in zip(VISIBLE, HIDDEN_COLUMN)] + [HIDDEN_ROW]
    entries = [packed(rgb) for row in rows for rgb in row]
    assert len(entries) == 45
    data = b"Pal" + struct.pack("<45i", *entries)
    assert len(data) == 183
    return data


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    out = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else \
        root / "resources" / "Pallets" / "Windows XP.pal"
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_bytes(pallet_bytes())
    print(f"wrote {out} ({out.stat().st_size} bytes)")


if __name__ == "__main__":
    main()
