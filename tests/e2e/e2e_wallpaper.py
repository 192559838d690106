"""A JPEG picture made the desktop wallpaper from the preparation dialog's wallpaper page,
with the pointer: the page decodes it through the program's own plug-in, writes it as the
program's own bitmap and hands that to the system, which stores it. A CD drive with no disk
chosen in the page's drive list says why and the list stays."""
import atexit
import os
import re
import struct
import subprocess
import time

from harness import *

PREFIX = os.environ.get("WINEPREFIX") or os.path.join(BUILD, "wineprefix")
PICTURES = os.path.join(PREFIX, "drive_c", "kesowall")
OWN_BMP = os.path.join(BUILD, "ｹｿﾏﾙ ｲﾝﾎﾟｰﾄ 壁紙.bmp")
MENU_JUNBI_Y = 149
WALLPAPER_TAB = (332, 40)  # in the dialog's window


def desktop_values():
    """HKCU\\Control Panel\\desktop, exactly as stored: {name: text}."""
    path = os.path.join(BUILD, "e2e_desktop.reg")
    if os.path.exists(path):
        os.unlink(path)
    run(WINE, "regedit", "/E", subprocess.run([WINE, "winepath", "-w", path], capture_output=True, text=True).stdout.strip(),
        r"HKEY_CURRENT_USER\Control Panel\desktop")
    values = {}
    if os.path.exists(path):
        for line in open(path, "rb").read().decode("utf-16").splitlines():
            m = re.match(r'^"([^"]+)"="(.*)"$', line)
            if m:
                values[m.group(1)] = re.sub(r"\\(.)", r"\1", m.group(2))
    return values


def bmp_middle(path):
    data = open(path, "rb").read()
    offset, = struct.unpack_from("<I", data, 10)
    w, h, _, bits = struct.unpack_from("<iiHH", data, 18)
    stride = (w * bits // 8 + 3) & ~3
    row = offset + (abs(h) - 1 - abs(h) // 2) * stride if h > 0 else offset + (h // 2) * stride
    b, g, r = data[row + (w // 2) * bits // 8: row + (w // 2) * bits // 8 + 3]
    return (w, abs(h)), (r, g, b)


os.makedirs(PICTURES, exist_ok=True)
for f in os.listdir(PICTURES):
    os.unlink(os.path.join(PICTURES, f))
run("convert", "-size", "64x48", "xc:#00c000", "-quality", "95", os.path.join(PICTURES, "photo.jpg"))
if os.path.exists(OWN_BMP):
    os.unlink(OWN_BMP)

first_start_then_stop()
# A CD drive with no disk in it: a drive letter for a directory that is not there. Wine's
# mount manager learns the drives when its session starts.
NOT_READY = os.path.join(PREFIX, "dosdevices", "q:")
DRIVES = r"HKLM\Software\Wine\Drives"
WINESERVER = os.environ.get("WINESERVER", "wineserver")


def restart_wine():
    run(WINESERVER, "-k")
    run(WINESERVER, "-w")


def cleanup_drive():
    if os.path.islink(NOT_READY):
        os.unlink(NOT_READY)
        run(WINE, "reg", "delete", DRIVES, "/v", "q:", "/f")
        restart_wine()


if not os.path.lexists(NOT_READY):
    os.symlink(os.path.join(BUILD, "e2e_no_disk_here"), NOT_READY)
    run(WINE, "reg", "add", DRIVES, "/v", "q:", "/d", "cdrom", "/f")
    restart_wine()
    atexit.register(cleanup_drive)
reg_set("Control", "OpeningTitle", "1")
reg_set("Control", "RandomMessage", "0")
reg_set("Control", "AutoRerunTime", "0")
reg_set_text("Browse", {"WallPaperDir": "C:\\kesowall"})
p = start()
char = wait_window(re.escape(CHARACTER))
check(char is not None, "the character window appears")
check(choose_from_tray_menu(MENU_JUNBI_Y), "the badge pops the menu up")
dlg = wait_window("^パトロール準備$", 10)
check(dlg is not None, "the menu opens the preparation dialog")
if dlg:
    time.sleep(1)
    x, y, _, _ = geometry(dlg)
    run("xdotool", "mousemove", str(x + WALLPAPER_TAB[0]), str(y + WALLPAPER_TAB[1]), "click", "1")
    time.sleep(1)
    # The page's frame stands at 240, 480 in the dialog; its file list at 120, 2280 in the frame.
    click_twips(dlg, 240 + 120 + 600, 480 + 2280 + 110)  # photo.jpg, the only picture
    time.sleep(1.5)
    run("import", "-window", str(dlg), os.path.join(BUILD, "e2e_wallpaper_page.png"))
    shot = Shot()
    # The model shows the green picture in its middle (centred; the model is 3405 twips wide).
    mx = x + 3 + round((240 + 2280 + 3405 / 2) / 15)
    my = y + 22 + round((480 + 600 + 3405 * SCREEN_H / SCREEN_W / 2) / 15)
    r, g, b = shot.pixel(mx, my)
    check(g > 150 and r < 60 and b < 60, f"the model shows the JPEG picture in the middle ({r},{g},{b} at {mx},{my})")
    click_twips(dlg, 240 + 5280 + 480, 480 + 4440 + 187)  # 更新(&A)
    time.sleep(2)
    values = desktop_values()
    wall = values.get("Wallpaper", "")
    check(wall.endswith("\\ｹｿﾏﾙ ｲﾝﾎﾟｰﾄ 壁紙.bmp"), f"the system stores the program's own bitmap as the wallpaper ({wall!r})")
    check((values.get("TileWallpaper"), values.get("WallpaperOriginX"), values.get("WallpaperOriginY")) == ("0", "0", "0"),
          f"centred: not tiled, origin 0, 0 ({values.get('TileWallpaper')}, {values.get('WallpaperOriginX')}, {values.get('WallpaperOriginY')})")
    check(os.path.exists(OWN_BMP), "the bitmap is written beside the program")
    if os.path.exists(OWN_BMP):
        size, colour = bmp_middle(OWN_BMP)
        check(size == (64, 48) and colour[1] > 150 and colour[0] < 60 and colour[2] < 60,
              f"it holds the decoded picture ({size}, middle {colour})")
    check(reg_get("Browse", "WallPaperDir") in (None, "C:\\kesowall"), "nothing is stored before the patrol ends")

    # The drive list (the page's frame at 240, 480; the list at 120, 240 in it), the CD
    # drive chosen with the keyboard: two clicks open and close the list, the letter picks.
    def list_pixels():
        wx, wy, _, _ = geometry(dlg)
        return subprocess.run(["import", "-window", "root", "-crop", f"130x18+{wx + 3 + 26}+{wy + 22 + 49}", "-depth", "8",
                               "rgb:-"], capture_output=True).stdout
    for _ in range(2):
        click_twips(dlg, 240 + 120 + 1020, 480 + 240 + 157)
        time.sleep(0.5)
    before = list_pixels()  # focused, as it will be again after the box
    run("xdotool", "key", "q")
    end = time.time() + 8
    boxes = []
    while time.time() < end and not boxes:
        boxes = [w for w in windows("^パトロール準備$") if w != dlg]
        time.sleep(0.2)
    check(bool(boxes), "a drive that is not ready says why, under the dialog's caption")
    if boxes:
        time.sleep(0.5)
        run("import", "-window", "root", os.path.join(BUILD, "e2e_wallpaper_not_ready.png"))
        click_ok(boxes[0])
        time.sleep(1)
        check([w for w in windows("^パトロール準備$") if w != dlg] == [], "OK closes the box")
        run("import", "-window", "root", os.path.join(BUILD, "e2e_wallpaper_not_ready_after.png"))
        check(list_pixels() == before, "the drive list shows the directory's drive again")
stop(p)
if os.path.exists(OWN_BMP):
    os.unlink(OWN_BMP)
finish()
