#!/usr/bin/env python3
"""Packs the program's files from a build folder into OUTDIR/Kesomaru-VERSION-win64.zip.

usage: make_zip.py BUILD_DIR OUTDIR

VERSION is the project version the build wrote into its version header (the same numbers
the program's version block carries). The zip marks the Japanese file name as UTF-8, so
Windows' own "extract all" shows it right. Prints the zip's path."""
import os
import re
import sys
import zipfile

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# The program and the files it loads from its own folder, as the build leaves them.
BUILT = ["TOVURI95.EXE", "TOVURI95.HLP", "TOVURI01.ICO", "TOVURI02.ICO", "IFJPEG.SPI", "IFGIF.SPI"]
README = "はじめに.txt"
README_SOURCE = os.path.join(TOP, "resources", "package", README)


def build_version(build):
    path = os.path.join(build, "version", "kesomaru_version.h")
    with open(path, encoding="utf-8") as f:
        m = re.search(r'^#define KESOMARU_VERSION_TEXT "([0-9][0-9.]*)"$', f.read(), re.M)
    if not m:
        sys.exit(f"make_zip: no version in {path}")
    return m.group(1)


def make_zip(build, outdir):
    version = build_version(build)
    sources = [(os.path.join(build, name), name) for name in BUILT] + [(README_SOURCE, README)]
    missing = [src for src, _ in sources if not os.path.isfile(src)]
    if missing:
        sys.exit("make_zip: missing " + ", ".join(missing))
    os.makedirs(outdir, exist_ok=True)
    target = os.path.join(outdir, f"Kesomaru-{version}-win64.zip")
    # Written beside the target and put in its place whole: never a half-written package.
    partial = target + ".part"
    with zipfile.ZipFile(partial, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for src, name in sources:
            z.write(src, name)  # a name beyond ASCII gets the UTF-8 flag
    os.replace(partial, target)
    return target


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    print(make_zip(sys.argv[1], sys.argv[2]))
