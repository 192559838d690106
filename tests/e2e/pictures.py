"""Picture members for the end-to-end tests: small PNG files written here, and the frames
they make as check_character reads them ({(x, y): (r, g, b) or None for clear})."""
import os
import struct
import zlib

BLACK, GREEN = (0, 0, 0), (0, 160, 0)
RED, BLUE, YELLOW = (255, 0, 0), (0, 0, 255), (255, 255, 0)


def write_png(path, width, height, pixel):
    """An 8-bit RGBA PNG; pixel(x, y) gives (r, g, b) or None for a clear pixel."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b""
    for y in range(height):
        raw += b"\0"
        for x in range(width):
            c = pixel(x, y)
            raw += bytes(c) + b"\xff" if c else b"\0\0\0\0"
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def fox(colour):
    """A 40 x 24 picture: a black outline round a body of the colour, its top left corner clear."""
    def pixel(x, y):
        if x < 4 and y < 4:
            return None
        return BLACK if x in (0, 39) or y in (0, 23) or (y == 4 and x < 4) or (x == 4 and y < 4) else colour
    return pixel


def shime(face):
    """A 32 x 32 Shimeji-ee style frame facing left: a green body and a face on its left side."""
    def pixel(x, y):
        if 2 <= x <= 7 and 10 <= y <= 15:
            return face
        if 8 <= x <= 23 and 4 <= y <= 31:
            return GREEN
        return None
    return pixel


def frame(pixel, width, height, mirrored=False, cell=None):
    """The frame as the member's cell shows it: centred in a square of the larger side,
    mirrored when asked."""
    side = cell or max(width, height)
    left, top = (side - width) // 2, (side - height) // 2
    out = {}
    for y in range(side):
        for x in range(side):
            px, py = x - left, y - top
            if 0 <= px < width and 0 <= py < height:
                out[(x, y)] = pixel(width - 1 - px if mirrored else px, py)
            else:
                out[(x, y)] = None
    return out


def write_fox_pair(folder):
    write_png(os.path.join(folder, "FOX1.png"), 40, 24, fox(RED))
    write_png(os.path.join(folder, "FOX2.png"), 40, 24, fox(BLUE))
    return [frame(fox(RED), 40, 24), frame(fox(BLUE), 40, 24)]


def write_image_set(folder):
    """shime1.png (standing) to shime3.png; the frames of the member they make, mirrored."""
    for n, face in ((1, YELLOW), (2, RED), (3, BLUE)):
        write_png(os.path.join(folder, f"shime{n}.png"), 32, 32, shime(face))
    return [frame(shime(RED), 32, 32, mirrored=True), frame(shime(BLUE), 32, 32, mirrored=True)]


def save_crop(shot, x, y, w, h, path, margin=8, zoom=400):
    """A piece of a screenshot around a window, enlarged, for a person to look at."""
    import subprocess
    ppm = path + ".ppm"
    with open(ppm, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (shot.w, shot.h) + shot.px)
    subprocess.run(["convert", ppm, "-crop", f"{w + 2 * margin}x{h + 2 * margin}+{max(0, x - margin)}+{max(0, y - margin)}",
                    "+repage", "-scale", f"{zoom}%", path], capture_output=True)
    os.unlink(ppm)
