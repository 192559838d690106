#!/usr/bin/env python3
"""Turn Kesomaru's text pictures into 32x32, 16-colour Windows .ico files.

Usage:
  icongen.py SRC.txt OUT.ico          convert one picture
  icongen.py --all SRCDIR OUTDIR      convert every SRCDIR/*.txt to OUTDIR/<name>.ico
  icongen.py --png SRC.txt OUT.png    write an 8x preview (transparent shown as a checker)
  icongen.py --sheet SRCDIR OUT.png   write one preview of every SRCDIR/*.txt

A picture source is a palette header, a blank line, then 32 rows of 32
characters, one character per pixel:

  ; comment lines start with a semicolon
  . = transparent
  K = #000000
  y = #FFFF00

  ................................
  ...  (32 rows in all)

Colours must be among the 16 standard VGA colours, because the icon is
stored with 4 bits per pixel and that fixed palette.
"""

import os
import re
import struct
import sys
import zlib

SIZE = 32

# The standard Windows 16-colour palette, in palette-index order.
VGA_PALETTE = [
    (0x00, 0x00, 0x00),  # 0 black
    (0x80, 0x00, 0x00),  # 1 maroon
    (0x00, 0x80, 0x00),  # 2 green
    (0x80, 0x80, 0x00),  # 3 olive
    (0x00, 0x00, 0x80),  # 4 navy
    (0x80, 0x00, 0x80),  # 5 purple
    (0x00, 0x80, 0x80),  # 6 teal
    (0xC0, 0xC0, 0xC0),  # 7 silver
    (0x80, 0x80, 0x80),  # 8 gray
    (0xFF, 0x00, 0x00),  # 9 red
    (0x00, 0xFF, 0x00),  # 10 lime
    (0xFF, 0xFF, 0x00),  # 11 yellow
    (0x00, 0x00, 0xFF),  # 12 blue
    (0xFF, 0x00, 0xFF),  # 13 fuchsia
    (0x00, 0xFF, 0xFF),  # 14 aqua
    (0xFF, 0xFF, 0xFF),  # 15 white
]

TRANSPARENT = None  # pixel value for a transparent pixel

_PALETTE_LINE = re.compile(
    r"^(?P<char>\S)\s*=\s*(?:#(?P<rgb>[0-9A-Fa-f]{6})|(?P<transparent>transparent))\s*$")


class SourceError(Exception):
    """A picture source that cannot be turned into an icon."""


def parse_source(text, name="<source>"):
    """Return the picture as SIZE rows of SIZE palette indices (TRANSPARENT for none)."""
    lines = text.splitlines()
    palette = {}
    pos = 0

    def fail(lineno, message):
        raise SourceError(f"{name}:{lineno}: {message}")

    # Palette header, up to the first blank line.
    while pos < len(lines) and lines[pos].strip():
        line = lines[pos].strip()
        pos += 1
        if line.startswith(";"):
            continue
        match = _PALETTE_LINE.match(line)
        if not match:
            fail(pos, f"expected '<char> = #RRGGBB' or '<char> = transparent' in the palette, "
                      f"found {line!r}")
        char = match.group("char")
        if char in palette:
            fail(pos, f"character {char!r} is given a colour twice")
        if match.group("transparent"):
            palette[char] = TRANSPARENT
        else:
            rgb = tuple(int(match.group("rgb")[i:i + 2], 16) for i in (0, 2, 4))
            if rgb not in VGA_PALETTE:
                fail(pos, f"colour #{match.group('rgb').upper()} for {char!r} is not one of "
                          f"the 16 VGA colours")
            palette[char] = VGA_PALETTE.index(rgb)
    if not palette:
        fail(pos + 1, "missing palette header (palette lines, then a blank line, then the rows)")

    # Pixel rows: everything after the blank line(s), ignoring blank lines at the very end.
    while pos < len(lines) and not lines[pos].strip():
        pos += 1
    body = lines[pos:]
    while body and not body[-1].strip():
        body.pop()
    if len(body) != SIZE:
        fail(pos + 1, f"expected {SIZE} pixel rows, found {len(body)}")

    pixels = []
    for y, row in enumerate(body):
        lineno = pos + 1 + y
        row = row.rstrip("\r")
        if len(row) != SIZE:
            fail(lineno, f"row {y + 1} has {len(row)} characters, expected {SIZE}")
        out = []
        for x, char in enumerate(row):
            if char not in palette:
                fail(lineno, f"row {y + 1}, column {x + 1}: character {char!r} is not in the palette")
            out.append(palette[char])
        pixels.append(out)
    return pixels


def load_source(path):
    with open(path, encoding="utf-8") as f:
        return parse_source(f.read(), path)


def load_colours(path):
    """The picture of a source as {(x, y): (r, g, b), or TRANSPARENT}: what a test or the
    benchmark holds the screen against."""
    return {(x, y): TRANSPARENT if index is TRANSPARENT else VGA_PALETTE[index]
            for y, row in enumerate(load_source(path)) for x, index in enumerate(row)}


def build_ico(pixels):
    """Return the bytes of a single-image 32x32 4-bit .ico holding pixels."""
    xor_stride = (SIZE * 4 + 31) // 32 * 4   # bytes per 4-bit row, padded to 4 bytes
    and_stride = (SIZE + 31) // 32 * 4       # bytes per 1-bit row, padded to 4 bytes
    xor = bytearray()
    mask = bytearray()
    for row in reversed(pixels):             # DIB rows go bottom-up
        line = bytearray(xor_stride)
        bits = bytearray(and_stride)
        for x, index in enumerate(row):
            if index is TRANSPARENT:
                bits[x // 8] |= 0x80 >> (x % 8)
                index = 0
            line[x // 2] |= index << 4 if x % 2 == 0 else index
        xor += line
        mask += bits

    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in VGA_PALETTE)
    info = struct.pack("<IiiHHIIiiII",
                       40,              # biSize
                       SIZE,            # biWidth
                       SIZE * 2,        # biHeight: XOR bitmap and AND mask together
                       1,               # biPlanes
                       4,               # biBitCount
                       0,               # biCompression = BI_RGB
                       len(xor) + len(mask),
                       0, 0,            # pixels per metre
                       0, 0)            # colours used / important: all 16
    image = info + palette + bytes(xor) + bytes(mask)

    header = struct.pack("<HHH", 0, 1, 1)  # reserved, type = icon, one image
    entry = struct.pack("<BBBBHHII",
                        SIZE, SIZE,      # width, height
                        16,              # colours in the palette
                        0,               # reserved
                        1,               # planes
                        4,               # bits per pixel
                        len(image),
                        len(header) + 16)  # image follows this single directory entry
    return header + entry + image


def _png(width, height, rgba_rows):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    raw = b"".join(b"\x00" + bytes(row) for row in rgba_rows)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def _checker(x, y):
    return (0xCC, 0xCC, 0xCC) if ((x // 4) + (y // 4)) % 2 else (0xF4, 0xF4, 0xF4)


def build_png(pictures, scale=8, columns=1, gap=4):
    """Return a PNG showing the pictures in a grid, each pixel scale x scale."""
    cell = SIZE * scale
    rows_of_cells = (len(pictures) + columns - 1) // columns
    width = columns * cell + (columns + 1) * gap
    height = rows_of_cells * cell + (rows_of_cells + 1) * gap
    canvas = [bytearray(b"\x40\x40\x60\xff" * width) for _ in range(height)]
    for n, pixels in enumerate(pictures):
        left = gap + (n % columns) * (cell + gap)
        top = gap + (n // columns) * (cell + gap)
        for y in range(cell):
            line = canvas[top + y]
            for x in range(cell):
                index = pixels[y // scale][x // scale]
                rgb = _checker(x, y) if index is TRANSPARENT else VGA_PALETTE[index]
                line[(left + x) * 4:(left + x) * 4 + 4] = bytes(rgb) + b"\xff"
    return _png(width, height, canvas)


def _sources(srcdir):
    names = sorted(n for n in os.listdir(srcdir) if n.endswith(".txt"))
    if not names:
        raise SourceError(f"{srcdir}: no .txt picture sources")
    return [os.path.join(srcdir, n) for n in names]


def _write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def main(argv):
    usage = __doc__.split("\n\n")[1]
    try:
        if len(argv) == 2 and not argv[0].startswith("--"):
            _write(argv[1], build_ico(load_source(argv[0])))
        elif len(argv) == 3 and argv[0] == "--all":
            sources = _sources(argv[1])
            pictures = [load_source(p) for p in sources]  # check every source before writing
            os.makedirs(argv[2], exist_ok=True)
            for path, pixels in zip(sources, pictures):
                base = os.path.splitext(os.path.basename(path))[0]
                _write(os.path.join(argv[2], base + ".ico"), build_ico(pixels))
        elif len(argv) == 3 and argv[0] == "--png":
            _write(argv[2], build_png([load_source(argv[1])]))
        elif len(argv) == 3 and argv[0] == "--sheet":
            pictures = [load_source(p) for p in _sources(argv[1])]
            _write(argv[2], build_png(pictures, scale=4, columns=6))
        else:
            sys.stderr.write(usage + "\n")
            return 2
    except SourceError as e:
        sys.stderr.write(f"icongen: {e}\n")
        return 1
    except OSError as e:
        sys.stderr.write(f"icongen: {e}\n")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
