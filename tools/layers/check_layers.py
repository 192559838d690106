#!/usr/bin/env python3
"""Fails the build when a source file includes a folder that is not below its own.

The folders of src/ stand in layers; a folder may include only itself and the folders of
lower layers (none of the five of the same layer includes another). A part that must reach
one above it does so through an interface the program installs, never by an include.
"""
import pathlib
import re
import sys

LAYERS = [
    ["host"],
    ["core"],
    ["ui"],
    ["character"],
    ["talk"],
    ["dialogs", "sysinfo", "alarm", "launcher", "desktop"],
    ["preparation"],
    ["app"],
]
RANK = {folder: rank for rank, folders in enumerate(LAYERS) for folder in folders}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"/]+)/[^"]+"')


def wrong_way_includes(src):
    """(file, line number, included folder) for every include that does not point down."""
    found = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".cpp", ".h") or not path.is_file():
            continue
        own = path.relative_to(src).parts[0]
        if own not in RANK:
            found.append((path, 0, own))
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            folder = m.group(1)
            if folder == own or folder not in RANK:
                continue
            if RANK[folder] >= RANK[own]:
                found.append((path, number, folder))
    return found


def main(argv):
    src = pathlib.Path(argv[1] if len(argv) > 1 else "src")
    found = wrong_way_includes(src)
    for path, number, folder in found:
        own = path.relative_to(src).parts[0]
        if number == 0:
            print(f"{path}: error: the folder {own} has no place in the layer order (tools/layers/check_layers.py)")
        else:
            print(f"{path}:{number}: error: {own} (layer {RANK[own]}) may not include {folder} (layer {RANK[folder]}): "
                  "only folders below it")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
