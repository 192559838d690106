"""The download for Windows users: the package made from this build, unpacked into a fresh
folder of a fresh prefix, starts from there; the first start opens the help and the member
walks. Also what the package holds: its name and the program's version block agree with the
project version, the Japanese file name is marked UTF-8, and the read-me is UTF-8 with a BOM
and CRLF line ends and names what the program really uses."""
import glob
import os
import re
import shutil
import sys
import time
import zipfile

import harness
from harness import *
from private_prefix import private_prefix

README = "はじめに.txt"
MEMBERS = {"TOVURI95.EXE", "TOVURI95.HLP", "TOVURI01.ICO", "TOVURI02.ICO", "IFJPEG.SPI", "IFGIF.SPI", README}


def exe_versions(path):
    """The fixed file version (a.b.c) and the FileVersion text of a program's version block."""
    data = open(path, "rb").read()
    fixed = None
    at = data.find(b"\xbd\x04\xef\xfe")  # VS_FIXEDFILEINFO's signature
    if at >= 0:
        ms, ls = int.from_bytes(data[at + 8:at + 12], "little"), int.from_bytes(data[at + 12:at + 16], "little")
        fixed = f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}"
    text = None
    at = data.find("FileVersion\0".encode("utf-16-le"))
    if at >= 0:
        i = at + len("FileVersion\0".encode("utf-16-le"))
        while data[i:i + 2] == b"\0\0":  # padding to the value
            i += 2
        end = i
        while data[end:end + 2] != b"\0\0":
            end += 2
        text = data[i:end].decode("utf-16-le")
    return fixed, text


def project_version():
    cache = open(os.path.join(BUILD, "CMakeCache.txt"), encoding="utf-8", errors="replace").read()
    m = re.search(r"^CMAKE_PROJECT_VERSION:STATIC=(.*)$", cache, re.M)
    return m.group(1).strip() if m else None


def source_text():
    texts = []
    for path in glob.glob(os.path.join(TOP, "src", "**", "*.*"), recursive=True):
        if path.endswith((".cpp", ".h")):
            texts.append(open(path, encoding="utf-8", errors="replace").read())
    return "\n".join(texts)


prefix = private_prefix("e2e_package_prefix")

# The packaging step on this build (scripts/package makes its own clean build first).
dist = os.path.join(BUILD, "e2e_package_dist")
shutil.rmtree(dist, ignore_errors=True)
made = run(sys.executable, os.path.join(TOP, "tools", "package", "make_zip.py"), BUILD, dist)
check(made.returncode == 0, f"the packaging step runs ({made.stderr.strip()})")
zips = glob.glob(os.path.join(dist, "*.zip"))
check(len(zips) == 1, f"it makes one zip ({[os.path.basename(z) for z in zips]})")
if not zips:
    finish()
package = zips[0]

version = project_version()
fixed, text = exe_versions(EXE)
check(version is not None and fixed == version and text == version,
      f"the version block says the project version {version} (fixed {fixed}, text {text})")
check(os.path.basename(package) == f"Kesomaru-{version}-win64.zip", f"the package is named for it ({package})")

with zipfile.ZipFile(package) as z:
    infos = {i.filename: i for i in z.infolist()}
    check(set(infos) == MEMBERS, f"the package holds the program's files and nothing else ({sorted(infos)})")
    check(README in infos and infos[README].flag_bits & 0x800, "the read-me's name is marked UTF-8")
    check(z.testzip() is None, "every file of the package reads back whole")
    readme = z.read(README) if README in infos else b""

check(readme.startswith(b"\xef\xbb\xbf"), "the read-me starts with the UTF-8 byte order mark")
body = readme[3:]
try:
    words = body.decode("utf-8")
except UnicodeDecodeError:
    words = ""
check(words != "", "the read-me is UTF-8")
check(body.endswith(b"\r\n") and b"\n" not in body.replace(b"\r\n", b"") and b"\r" not in body.replace(b"\r\n", b""),
      "every line of the read-me ends in CRLF")
# What the read-me tells the user, and the literal the program uses for it.
code = source_text()
facts = [
    (r"HKEY_CURRENT_USER\Software\mizel\Kesomaru", r'L"Software\\mizel\\Kesomaru\\"'),
    (r"HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Run", r'L"Software\\Microsoft\\Windows\\CurrentVersion\\Run"'),
    ("値の名前    Kesomaru", 'kRunValueName = L"Kesomaru"'),
    ("「ｹｿﾏﾙ ｲﾝﾎﾟｰﾄ 壁紙.bmp」", 'L"ｹｿﾏﾙ ｲﾝﾎﾟｰﾄ 壁紙.bmp"'),
    (r"%APPDATA%\Kesomaru", "FOLDERID_RoamingAppData"),
    ("「Windows の起動時にパトロール開始」", 'L"Windows の起動時にパトロール開始"'),
    ("「ﾌﾟﾛﾊﾟﾃｨ」", 'L"ﾌﾟﾛﾊﾟﾃｨ(&R)"'),
    ("「パトロール終了」", 'L"パトロール終了(&X)..."'),
    ("「記録」", 'L"記録(&S)"'),
]
for told, literal in facts:
    check(told in words and literal in code, f"the read-me says {told} as the program has it ({literal})")

# A fresh folder, where a Windows user's download would be unpacked.
downloads = [d for d in glob.glob(os.path.join(prefix, "drive_c", "users", "*", "Downloads"))
             if os.path.basename(os.path.dirname(d)) != "Public"]
folder = os.path.join(downloads[0] if downloads else os.path.join(prefix, "drive_c"),
                      os.path.splitext(os.path.basename(package))[0])
shutil.rmtree(folder, ignore_errors=True)
with zipfile.ZipFile(package) as z:
    z.extractall(folder)
check(os.path.isfile(os.path.join(folder, README)), "the read-me unpacks under its Japanese name")

harness.EXE = os.path.join(folder, "TOVURI95.EXE")
reg_reset()
p = start()
char = wait_window(re.escape(CHARACTER), 30)
check(char is not None, "the unpacked program starts")
check(wait_window("^Kesomaru ヘルプ - ", 15) is not None, "the first start opens the help from the unpacked folder")
windows_folder = run(WINE, "winepath", "-w", folder).stdout.strip()
check(reg_get("", "AppPath") == windows_folder, f"the program knows its folder ({reg_get('', 'AppPath')} / {windows_folder})")
if char:
    # The first start greets, and the member stands while the balloon is up (10 s).
    places = set()
    end = time.time() + 25
    while time.time() < end and len(places) < 3:
        try:
            places.add(geometry(char)[:2])
        except (KeyError, ValueError):
            pass
        time.sleep(0.3)
    check(len(places) >= 3, f"the member walks ({sorted(places)})")
stop(p)

finish()
