#!/usr/bin/env python3
"""Tests for icongen: run with `python3 tools/icongen/test_icongen.py`."""

import os
import re
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import icongen  # noqa: E402

SCRIPT = os.path.join(HERE, "icongen.py")
ICONS = os.path.normpath(os.path.join(HERE, "..", "..", "resources", "icons"))

PALETTE = [". = transparent", "K = #000000", "r = #FF0000", "w = #FFFFFF"]


def source(rows, palette=PALETTE):
    return "\n".join(palette) + "\n\n" + "\n".join(rows) + "\n"


def tiny_rows():
    """Transparent except: top row starts red, white; bottom row has red at x=8, black at x=31."""
    rows = ["." * 32 for _ in range(32)]
    rows[0] = "rw" + "." * 30
    rows[31] = "." * 8 + "r" + "." * 22 + "K"
    return rows


class IcoLayout(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.ico = icongen.build_ico(icongen.parse_source(source(tiny_rows())))
        cls.image = cls.ico[22:]
        cls.xor = cls.image[40 + 64:40 + 64 + 512]
        cls.mask = cls.image[40 + 64 + 512:]

    def test_directory_and_bitmap_header(self):
        self.assertEqual(len(self.ico), 6 + 16 + 40 + 64 + 512 + 128)
        self.assertEqual(struct.unpack("<HHH", self.ico[:6]), (0, 1, 1))
        width, height, colours, reserved, planes, bpp, size, offset = \
            struct.unpack("<BBBBHHII", self.ico[6:22])
        self.assertEqual((width, height, colours, reserved, planes, bpp), (32, 32, 16, 0, 1, 4))
        self.assertEqual((size, offset), (len(self.ico) - 22, 22))
        bi_size, bi_w, bi_h, bi_planes, bi_bpp, bi_comp = struct.unpack("<IiiHHI", self.image[:20])
        self.assertEqual((bi_size, bi_w, bi_h, bi_planes, bi_bpp, bi_comp), (40, 32, 64, 1, 4, 0))

    def test_palette_is_standard_vga_order(self):
        expected = ("000000 800000 008000 808000 000080 800080 008080 C0C0C0 "
                    "808080 FF0000 00FF00 FFFF00 0000FF FF00FF 00FFFF FFFFFF").split()
        table = self.image[40:40 + 64]
        got = ["%02X%02X%02X" % (table[i + 2], table[i + 1], table[i]) for i in range(0, 64, 4)]
        self.assertEqual(got, expected)
        self.assertTrue(all(table[i + 3] == 0 for i in range(0, 64, 4)))

    def test_pixels_are_bottom_up_nibbles(self):
        top = self.xor[31 * 16:32 * 16]     # picture's top row is stored last
        bottom = self.xor[:16]
        self.assertEqual(top[0], 0x9F)      # red (9) then white (15), left pixel in the high nibble
        self.assertEqual(bytes(top[1:]), bytes(15))
        self.assertEqual(bottom[4], 0x90)   # red at x=8
        self.assertEqual(bytes(self.xor[16:31 * 16]), bytes(30 * 16))  # transparent -> index 0

    def test_mask_marks_transparent_pixels(self):
        top = self.mask[31 * 4:]
        bottom = self.mask[:4]
        self.assertEqual(bytes(top), b"\x3f\xff\xff\xff")
        self.assertEqual(bytes(bottom), b"\xff\x7f\xff\xfe")  # opaque black at x=31 is kept
        self.assertEqual(bytes(self.mask[4:31 * 4]), b"\xff" * (30 * 4))


class MalformedSources(unittest.TestCase):
    CASES = [
        ("too few rows", source(tiny_rows()[:31]), "expected 32 pixel rows, found 31"),
        ("too many rows", source(tiny_rows() + ["." * 32]), "expected 32 pixel rows, found 33"),
        ("short row", source(tiny_rows()[:5] + ["." * 31] + tiny_rows()[6:]),
         "row 6 has 31 characters"),
        ("unknown character", source(["." * 31 + "x"] + tiny_rows()[1:]),
         "row 1, column 32: character 'x' is not in the palette"),
        ("colour outside the palette", source(tiny_rows(), PALETTE + ["q = #123456"]),
         "#123456 for 'q' is not one of the 16 VGA colours"),
        ("colour given twice", source(tiny_rows(), PALETTE + ["r = #800000"]),
         "'r' is given a colour twice"),
        ("unreadable palette line", source(tiny_rows(), PALETTE + ["g = green"]),
         "expected '<char> = #RRGGBB'"),
        ("no palette", "\n".join(tiny_rows()) + "\n", "expected '<char> = #RRGGBB'"),
    ]

    def test_rejected_with_reason(self):
        for name, text, reason in self.CASES:
            with self.subTest(name):
                with self.assertRaises(icongen.SourceError) as caught:
                    icongen.parse_source(text, "pic.txt")
                self.assertIn(reason, str(caught.exception))
                self.assertTrue(str(caught.exception).startswith("pic.txt:"))

    def test_command_line_fails_without_writing(self):
        with tempfile.TemporaryDirectory() as tmp:
            src = os.path.join(tmp, "bad.txt")
            out = os.path.join(tmp, "bad.ico")
            with open(src, "w") as f:
                f.write(source(tiny_rows()[:30]))
            run = subprocess.run([sys.executable, SCRIPT, src, out], capture_output=True, text=True)
            self.assertEqual(run.returncode, 1)
            self.assertIn("expected 32 pixel rows, found 30", run.stderr)
            self.assertFalse(os.path.exists(out))

            # --all checks every source before writing anything
            with open(os.path.join(tmp, "good.txt"), "w") as f:
                f.write(source(tiny_rows()))
            outdir = os.path.join(tmp, "out")
            run = subprocess.run([sys.executable, SCRIPT, "--all", tmp, outdir],
                                 capture_output=True, text=True)
            self.assertEqual(run.returncode, 1)
            self.assertFalse(os.path.exists(os.path.join(outdir, "good.ico")))


class CommandLine(unittest.TestCase):
    def test_all_converts_every_source_by_name(self):
        with tempfile.TemporaryDirectory() as tmp:
            for name in ("03_one.txt", "tovuri01.txt"):
                with open(os.path.join(tmp, name), "w") as f:
                    f.write(source(tiny_rows()))
            with open(os.path.join(tmp, "README.md"), "w") as f:
                f.write("not a picture\n")
            outdir = os.path.join(tmp, "out")
            run = subprocess.run([sys.executable, SCRIPT, "--all", tmp, outdir],
                                 capture_output=True, text=True)
            self.assertEqual(run.returncode, 0, run.stderr)
            self.assertEqual(sorted(os.listdir(outdir)), ["03_one.ico", "tovuri01.ico"])
            with open(os.path.join(outdir, "03_one.ico"), "rb") as f:
                self.assertEqual(f.read(), icongen.build_ico(icongen.parse_source(source(tiny_rows()))))

    def test_png_preview_shows_pixel_colours(self):
        png = icongen.build_png([icongen.parse_source(source(tiny_rows()))], scale=8, gap=4)
        self.assertEqual(png[:8], b"\x89PNG\r\n\x1a\n")
        width, height = struct.unpack(">II", png[16:24])
        raw = zlib.decompress(png[png.index(b"IDAT") + 4:png.index(b"IEND") - 8])
        stride = 1 + width * 4

        def pixel(x, y):
            at = y * stride + 1 + x * 4
            return tuple(raw[at:at + 3])

        self.assertEqual(pixel(4 + 3, 4 + 3), (0xFF, 0x00, 0x00))          # top-left red
        self.assertEqual(pixel(4 + 8 + 3, 4 + 3), (0xFF, 0xFF, 0xFF))      # its white neighbour
        self.assertEqual(pixel(4 + 31 * 8 + 3, 4 + 31 * 8 + 3), (0, 0, 0))  # opaque black


class ShippedPictures(unittest.TestCase):
    def test_every_picture_is_valid_and_numbered(self):
        names = sorted(n for n in os.listdir(ICONS) if n.endswith(".txt"))
        numbers = sorted(int(n[:2]) for n in names if re.match(r"\d\d_", n))
        self.assertEqual(numbers, list(range(1, 23)))
        self.assertIn("tovuri01.txt", names)
        self.assertIn("tovuri02.txt", names)
        for name in names:
            with self.subTest(name):
                pixels = icongen.load_source(os.path.join(ICONS, name))
                opaque = sum(p is not icongen.TRANSPARENT for row in pixels for p in row)
                if name.startswith("22_"):
                    self.assertEqual(opaque, 0)
                else:
                    self.assertGreater(opaque, 100)


if __name__ == "__main__":
    unittest.main()
