"""A Wine prefix of the test's own: a copy of the test prefix, with its own wineserver.
Wine reads the display's monitors and the system's dots per inch once, when a wineserver's
first process starts; a test that changes either runs in a prefix of its own."""
import atexit
import glob
import os
import shutil
import subprocess

_prefixes = []  # the private prefixes: their wineservers end when the test ends


def end_private_wineservers():
    wineserver = os.environ.get("WINESERVER", "wineserver")
    while _prefixes:
        prefix = _prefixes.pop()
        subprocess.run([wineserver, "-k"], env={**os.environ, "WINEPREFIX": prefix}, capture_output=True)


def private_prefix(name):
    """A copy of the test prefix under the build folder (files linked: Wine replaces what it
    changes; registry files copied), made the prefix of this process's Wine. Its wineserver
    is ended when the test ends."""
    build = os.environ["KESOMARU_BUILD"]
    source = os.environ.get("WINEPREFIX") or os.path.join(build, "wineprefix")
    prefix = os.path.join(build, name)
    wineserver = os.environ.get("WINESERVER", "wineserver")
    subprocess.run([wineserver, "-k"], env={**os.environ, "WINEPREFIX": prefix}, capture_output=True)
    shutil.rmtree(prefix, ignore_errors=True)
    subprocess.run(["cp", "-al", source, prefix], check=True)
    for reg in glob.glob(os.path.join(prefix, "*.reg")):
        os.unlink(reg)
        shutil.copy2(os.path.join(source, os.path.basename(reg)), reg)
    os.environ["WINEPREFIX"] = prefix
    _prefixes.append(prefix)
    atexit.register(end_private_wineservers)
    return prefix
