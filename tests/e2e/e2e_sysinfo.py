"""The system-information window as a person uses it: opened from the tray menu and from
the balloon's I key, its report filled and refreshed once a second, the disk page's
warning pictures flipping twice a second, and the low-space watch: the close box leaves
the last check standing, OK has it look again at the next clock tick."""
import atexit
import os
import re
import subprocess
import time

from harness import *

SYSINFO = "^システム情報$"
WINDOW_W = 444  # 6660 twips at 15 twips a pixel
MENU_ROW = 88   # システム情報(&I)... below the menu's top edge
BORDER = 3      # the dialog frame, each side
CLIENT_H = 339  # the client area: the frame (660 + 4300 twips) and a margin of 120 below

# A drive with no room at all: a drive letter for /sys, a disk to Wine where nothing is free.
PREFIX = os.environ.get("WINEPREFIX", "")
NO_ROOM = os.path.join(PREFIX, "dosdevices", "p:") if PREFIX else ""
# A CD drive with no disk in it: a drive letter for a directory that is not there.
NOT_READY = os.path.join(PREFIX, "dosdevices", "q:") if PREFIX else ""

first_start_then_stop()
reg_set("Control", "OpeningTitle", "1")
reg_set("Control", "RandomMessage", "0")
reg_set("Control", "AutoRerunTime", "0")
reg_set("Menu", "StopCheck", "-1")  # the member stays in place: easier to click and to look at
reg_set("", "CharaLeft", "1500")    # twips: clear of the tray and of the centred window
reg_set("", "CharaTop", "9000")
reg_set("Control", "InfoFreeDisk", "c:\\")
reg_set("Control", "InfoFreeSize", "100")
paint_desktop()
WINESERVER = os.environ.get("WINESERVER", "wineserver")


def restart_wine():
    """Wine's mount manager learns the drives when its session starts."""
    run(WINESERVER, "-k")
    run(WINESERVER, "-w")


DRIVES = r"HKLM\Software\Wine\Drives"
if NO_ROOM and not os.path.lexists(NO_ROOM):
    os.symlink("/sys", NO_ROOM)
    run(WINE, "reg", "add", DRIVES, "/v", "p:", "/d", "hd", "/f")  # a hard disk to Wine
    if not os.path.lexists(NOT_READY):
        os.symlink(os.path.join(BUILD, "e2e_no_disk_here"), NOT_READY)
        run(WINE, "reg", "add", DRIVES, "/v", "q:", "/d", "cdrom", "/f")
    restart_wine()


def cleanup_drive():
    if NO_ROOM and os.path.islink(NO_ROOM):
        os.unlink(NO_ROOM)
        run(WINE, "reg", "delete", DRIVES, "/v", "p:", "/f")
        if os.path.islink(NOT_READY):
            os.unlink(NOT_READY)
            run(WINE, "reg", "delete", DRIVES, "/v", "q:", "/f")
        restart_wine()


atexit.register(cleanup_drive)  # whatever happens to the run, the drive goes again


def open_from_menu(tray):
    """The window from the tray menu with the pointer. A click that the menu does not take
    (now and then under Xvfb the menu is up but not yet following the pointer) is made
    again, once, from a fresh menu."""
    popped = False
    for attempt in range(2):
        if windows(SYSINFO):
            break
        menu = pop_tray_menu()
        if menu is None:
            run("xdotool", "key", "Escape")
            time.sleep(1)
            continue
        popped = True
        mx, my, _, _ = geometry(menu)
        run("import", "-window", "root", os.path.join(BUILD, "e2e_sysinfo_menu.png"))
        run("xdotool", "mousemove", str(mx + 40), str(my + MENU_ROW), "click", "1")
        win = wait_window(SYSINFO, 8)
        if win:
            check(True, "the badge pops the menu up")
            return win
        if str(menu) in run("xdotool", "search", "--onlyvisible", "--classname", ".").stdout.split():
            run("xdotool", "key", "Escape")  # a menu still up goes before the next try
        time.sleep(1)
    check(popped, "the badge pops the menu up")
    return None


def crop(x0, y0, w, h):
    """The pixels of a part of the screen, with the moment they were read."""
    start = time.time()
    data = subprocess.run(["import", "-window", "root", "-crop", f"{w}x{h}+{x0}+{y0}", "-depth", "8", "rgb:-"],
                          capture_output=True).stdout
    return start, time.time(), data


def changes(area, seconds):
    """When the area changed: each change happened after the start of the reading before
    it and before the end of the reading that saw it, (earliest, latest)."""
    found, last = [], crop(*area)
    end = time.time() + seconds
    while time.time() < end:
        now = crop(*area)
        if now[2] != last[2]:
            found.append((last[0], now[1]))
        last = now
    return found


def client(win, cx, cy):
    """A point of the window's client area (pixels) on the screen: Wine draws the frame and
    caption itself in the window's X rectangle."""
    x, y, w, h = geometry(win)
    return x + BORDER + cx, y + h - BORDER - CLIENT_H + cy


def click_at(px, py):
    run("xdotool", "mousemove", str(px), str(py), "click", "1")


def looks_like(shot, x0, y0, frames):
    """The share of the pixels alike in every frame of a pair that the screen shows."""
    same = [(xy, c) for xy, c in frames[0].items() if c is not None and all(f[xy] == c for f in frames[1:])]
    hits = sum(shot.pixel(x0 + x, y0 + y) == c for (x, y), c in same)
    return hits / max(1, len(same))


p = start()
char = wait_window(re.escape(CHARACTER))
started = time.time()
check(char is not None, "the character window appears")
tray = wait_window("^Wine System Tray$", 5)
check(tray is not None, "the badge is in the tray")
MEMBERS = [("02_cat_walk1", "03_cat_walk2"), ("04_rooster_walk1", "05_rooster_walk2"), ("06_dog_walk1", "07_dog_walk2"),
           ("08_squirrel_walk1", "09_squirrel_walk2"), ("10_crab_walk1", "11_crab_walk2")]
ambulance = [icon("14_ambulance1.txt"), icon("15_ambulance2.txt")]
# Whoever patrols now (the first start may have chosen any member).
shot, (mx, my, _, _) = steady_shot(char)
pairs = [[icon(a + ".txt"), icon(b + ".txt")] for a, b in MEMBERS]
member = max(pairs, key=lambda pair: looks_like(shot, mx, my, pair))
check(looks_like(shot, mx, my, member) > 0.95, "a member patrols: the drive checked at the first tick has room")
win = open_from_menu(tray) if tray else None
check(win is not None, "システム情報 in the tray menu opens the window")
if win:
    x, y, w, h = geometry(win)
    check(w == WINDOW_W and abs(x + w / 2 - SCREEN_W / 2) <= 2, f"it stands centred, {w} pixels wide ({x},{y} {w}x{h})")
    time.sleep(1.5)
    # The report: the memory lines change with the machine, at each second's refresh.
    rx, ry = client(win, 10, 85)
    seen = changes((rx, ry, 390, 110), 6)
    check(len(seen) >= 1, f"the report changes while it is open ({len(seen)} changes in 6 s)")
    # Two changes can't be closer than the timer's second (less what a reading takes).
    check(all(b[1] - a[0] >= 0.95 for a, b in zip(seen, seen[1:])),
          f"it refreshes once a second ({[(round(a, 2), round(b, 2)) for a, b in seen]})")
    run("import", "-window", "root", os.path.join(BUILD, "e2e_sysinfo_system.png"))

    # The disk page: its pictures flip twice a second.
    click_at(*client(win, 260, 25))
    time.sleep(2)
    cx, cy = client(win, 272, 60)
    flips = changes((cx, cy, 32, 32), 4)
    # Each gap may be as long as the later change's latest less the earlier's earliest, and
    # as short as the other way round: 500 ms must lie within (with 50 ms for the timer).
    ok = len(flips) >= 5 and all(b[1] - a[0] >= 0.45 and b[0] - a[1] <= 0.55 for a, b in zip(flips, flips[1:]))
    check(ok, f"the warning pictures flip every 500 ms ({len(flips)} flips: {[(round(a, 2), round(b, 2)) for a, b in flips]})")
    run("import", "-window", "root", os.path.join(BUILD, "e2e_sysinfo_disk.png"))

    # The drive with no room is chosen with the keyboard in the drive list.
    # (A click opens its list, the next closes it again: the letter then picks in the
    # closed box, and no Enter reaches the window's default button.)
    click_at(*client(win, 87, 78))
    time.sleep(0.5)
    click_at(*client(win, 87, 78))
    time.sleep(0.5)
    run("xdotool", "key", "p")
    time.sleep(1)
    check(not windows("^Kesomaru$"), "the drive is taken as a hard disk")
    run("import", "-window", "root", os.path.join(BUILD, "e2e_sysinfo_drive.png"))
    check(bool(windows(SYSINFO)), "the window stays while the drive is chosen")

    # The CD drive with no disk: it says so at once, and the list keeps the drive chosen.
    list_area = (*client(win, 12, 66), 150, 22)
    click_at(*client(win, 87, 78))
    time.sleep(0.5)
    click_at(*client(win, 87, 78))
    time.sleep(0.5)
    list_before = crop(*list_area)[2]  # focused, as it will be again after the box
    run("xdotool", "key", "q")
    box = wait_window("^Kesomaru$", 8)
    check(box is not None, "a drive that is not ready says it is no hard disk")
    if box:
        time.sleep(0.5)
        run("import", "-window", "root", os.path.join(BUILD, "e2e_sysinfo_not_ready.png"))
        click_ok(box)
        time.sleep(1)
        check(not windows("^Kesomaru$"), "OK closes the box")
        run("import", "-window", "root", os.path.join(BUILD, "e2e_sysinfo_not_ready_after.png"))
        check(crop(*list_area)[2] == list_before, "the drive list shows the watched drive again")
    check(bool(windows(SYSINFO)), "the window stays after the message")
    click_at(x + w - 17, y + 11)  # the close box
    time.sleep(1)
    check(not windows(SYSINFO), "the close box closes the window")
    time.sleep(3)
    shot, (mx, my, _, _) = steady_shot(char)
    took, alike = time.time() - started, looks_like(shot, mx, my, member)
    if alike <= 0.95:
        run("import", "-window", "root", os.path.join(BUILD, "e2e_sysinfo_closed.png"))
        print("     the character at", geometry(char), flush=True)
    check(took < 55 and alike > 0.95,
          f"after the close box the member stays: the last check still stands ({took:.0f} s, {alike:.2f} alike)")

    # Again from the balloon's I key; OK has the watch look at once.
    mx, my, mw, mh = geometry(char)
    click_at(mx + mw // 2, my + mh // 2)
    balloon = wait_window("^ふきだし$", 5)
    check(balloon is not None, "a click on the member opens the balloon")
    if balloon:
        press(balloon, "i")
        win = wait_window(SYSINFO, 10)
        check(win is not None, "the balloon's I key opens the window")
        if win:
            click_at(*client(win, 320, 25))  # OK
            time.sleep(0.5)
            check(not windows(SYSINFO), "OK closes the window")
            time.sleep(2.5)
            shot, (mx, my, _, _) = steady_shot(char)
            took, alike = time.time() - started, looks_like(shot, mx, my, ambulance)
            check(took < 60 and alike > 0.95,
                  f"after OK the next clock tick finds no room: the ambulance ({took:.0f} s, {alike:.2f} alike)")
stop(p)
cleanup_drive()
check(reg_get("Control", "InfoFreeDisk") == "c:\\", "a run that was not saved leaves the stored drive")
finish()
