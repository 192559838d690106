"""The launcher bar with the pointer: a fixture program registered on the preparation
dialog's launcher page with the pointer and the keyboard (more slots in the stored
settings), the bar opened from the badge in the tray with the right button, a click on a
slot's icon, and the slot's program running in the slot's directory."""
import os
import re
import shutil
import time

from harness import *

FIXTURE = os.path.join(BUILD, "tests", "launcher_fixture.exe")
WORK = os.path.join(BUILD, "e2e launcher work")
ICONS = os.path.join(BUILD, "icons")

first_start_then_stop()
reg_set("Control", "OpeningTitle", "1")
reg_set("Control", "RandomMessage", "0")
reg_set("Control", "AutoRerunTime", "0")
shutil.rmtree(WORK, ignore_errors=True)
os.makedirs(WORK)
fixture = run(WINE, "winepath", "-w", FIXTURE).stdout.strip()
work = run(WINE, "winepath", "-w", WORK).stdout.strip()
dog = run(WINE, "winepath", "-w", os.path.join(ICONS, "06_dog_walk1.ico")).stdout.strip()
cat = run(WINE, "winepath", "-w", os.path.join(ICONS, "02_cat_walk1.ico")).stdout.strip()
# Slot 1 the fixture with an argument, typed on the page below (its icon stored here);
# slots 2 to 4 the system's programs of a first start, slots 5 and 6 icon files, slot 7 a
# lost icon file.
reg_set_text("Launcher", {
    "Launcher01Icon": fixture,
    "Launcher05App": "C:\\windows\\notepad.exe", "Launcher05Dir": "C:\\windows", "Launcher05Icon": dog,
    "Launcher06App": "C:\\windows\\notepad.exe", "Launcher06Dir": "C:\\windows", "Launcher06Icon": cat,
    "Launcher07App": "C:\\windows\\notepad.exe", "Launcher07Dir": "C:\\windows", "Launcher07Icon": "C:\\gone.ico",
})

p = start()
char = wait_window(re.escape(CHARACTER))
check(char is not None, "the character window appears")
# The page, in the dialog's window at 96 dpi: its tab, row 1's two fields, 準備完了(&C).
check(choose_from_tray_menu(149), "the badge pops the menu up")
dlg = wait_window("^パトロール準備$", 10)
check(dlg is not None, "the menu opens the preparation dialog")
if dlg:
    def click_at(at):
        x, y, _, _ = geometry(dlg)
        run("xdotool", "mousemove", str(x + at[0]), str(y + at[1]), "click", "1")
        time.sleep(0.8)
    click_at((246, 40))
    for field, text in (((240, 116), fixture + " e2e-argument"), ((240, 140), work)):
        click_at(field)
        run("xdotool", "key", "ctrl+a")
        run("xdotool", "type", "--delay", "15", text)
        time.sleep(0.3)
    run("import", "-window", str(dlg), os.path.join(BUILD, "e2e_launcher_page.png"))
    click_at((210, 409))
    check(not windows("^パトロール準備$"), "準備完了(&C) closes the dialog")
tray = wait_window("^Wine System Tray$", 5)
check(tray is not None, "the tray shows the badge")
if tray:
    tx, ty, _, _ = geometry(tray)
    px, py = tx + 13, ty + 31
    run("xdotool", "mousemove", str(px), str(py), "click", "3")
    bar = wait_window("^ﾗﾝﾁｬｰ$", 10)
    check(bar is not None, "the right button on the badge opens the launcher bar")
    if bar:
        time.sleep(1)
        bx, by, bw, bh = geometry(bar)
        # Four buttons of 585 twips (39 px) and 100 twips of frame, or the system's frame
        # where that is thicker.
        check(round(2440 / 15) <= bw <= 4 * 39 + 12, f"the bar is four buttons and its frame wide ({bw} px)")
        check(bh >= 5 * 39, f"five rows of four buttons ({bh} px high)")
        want_x = min(px, SCREEN_W - bw)
        want_y = min(py, SCREEN_H - bh)
        check(abs(bx - want_x) <= 1 and abs(by - want_y) <= 1,
              f"it opens at the pointer, held on the screen ({bx},{by}; {want_x},{want_y} wanted)")
        shot = os.path.join(BUILD, "e2e_launcher_bar.png")
        run("import", "-window", "root", "-crop", f"{bw}x{bh}+{bx}+{by}", "+repage", shot)
        # The strip fills the client area from its top left corner: the first button
        # ends 39 pixels from the bottom of the fifth row.
        client_bottom = by + bh - (bw - 4 * 39) // 2
        first_x = bx + (bw - 4 * 39) // 2 + 19
        first_y = client_bottom - 5 * 39 + 19
        run("xdotool", "mousemove", str(first_x), str(first_y), "click", "1")
        gone = False
        end = time.time() + 10
        while time.time() < end and not gone:
            gone = not windows("^ﾗﾝﾁｬｰ$")
            time.sleep(0.2)
        check(gone, "a click on the first slot's icon closes the bar")
        started = os.path.join(WORK, "started.txt")
        end = time.time() + 15
        while time.time() < end and not os.path.exists(started):
            time.sleep(0.2)
        check(os.path.exists(started), "the slot's program ran in the slot's directory")
        if os.path.exists(started):
            time.sleep(0.5)
            lines = open(started, "rb").read().decode("utf-16-le").splitlines()
            check(len(lines) >= 2 and lines[0].lower().endswith("launcher_fixture.exe") and
                  lines[1].endswith(" e2e-argument"), f"with its argument ({lines})")
stop(p)
shutil.rmtree(WORK, ignore_errors=True)
finish()
