"""A member of one's own, as a person enlists it: two icon files made here, picked in the
icon picker from the profile page's "入隊" (the first file brings its partner), recorded
with "記録(&S)"; after the patrol ends and starts again, that member walks."""
import os
import re
import time

from harness import *

PREFIX = os.environ.get("WINEPREFIX") or os.path.join(BUILD, "wineprefix")
ICONS = os.path.join(PREFIX, "drive_c", "kesoicons")
MENU_JUNBI_Y = 149
MENU_EXIT_Y = 280
PROFILE_TAB = (155, 40)    # in the dialog's window
MEMBER6_TAB = (340, 97)
ENLIST = (305, 189)
RECORD = (315, 409)
DONE = (210, 409)          # 準備完了(&C)
RED, BLUE = (255, 0, 0), (0, 0, 255)


def click_at(win, at):
    x, y, _, _ = geometry(win)
    run("xdotool", "mousemove", str(x + at[0]), str(y + at[1]), "click", "1")
    time.sleep(1)


def colours_of(win):
    shot, (x, y, w, h) = steady_shot(win)
    return {shot.pixel(x + dx, y + dy) for dx in range(8, 24, 4) for dy in range(8, 24, 4)}


os.makedirs(ICONS, exist_ok=True)
for f in os.listdir(ICONS):
    os.unlink(os.path.join(ICONS, f))
run("convert", "-size", "32x32", "xc:#ff0000", os.path.join(ICONS, "MY1.ICO"))
run("convert", "-size", "32x32", "xc:#0000ff", os.path.join(ICONS, "MY2.ico"))

first_start_then_stop()
reg_set("Control", "OpeningTitle", "1")
reg_set("Control", "RandomMessage", "0")
reg_set("Control", "AutoRerunTime", "0")
reg_set_text("Browse", {"AnimeIcoDir": "C:\\kesoicons"})
p = start()
char = wait_window(re.escape(CHARACTER))
check(char is not None, "the character window appears")
check(choose_from_tray_menu(MENU_JUNBI_Y), "the badge pops the menu up")
dlg = wait_window("^パトロール準備$", 10)
check(dlg is not None, "the menu opens the preparation dialog")
if dlg:
    time.sleep(1)
    click_at(dlg, PROFILE_TAB)
    click_at(dlg, MEMBER6_TAB)
    click_at(dlg, ENLIST)
    picker = wait_window("^新入隊員ｱｲｺﾝの選択$", 10)
    check(picker is not None, "入隊 opens the icon picker")
    if picker:
        time.sleep(1)
        # No member files here: the icon files are listed; the first one is MY1.ICO.
        click_twips(picker, 60 + 3000 + 600, 600 + 110)
        time.sleep(1)
        run("import", "-window", str(picker), os.path.join(BUILD, "e2e_enlist_picker.png"))
        click_twips(picker, 60 + 300 + 577, 3720 + 187)  # &OK
        time.sleep(1)
        check(not windows("^新入隊員ｱｲｺﾝの選択$") and not windows("^ｱﾆﾒｰｼｮﾝｱｲｺﾝの選択$"),
              "OK takes both icons and closes the picker")
    run("import", "-window", str(dlg), os.path.join(BUILD, "e2e_enlist_profile.png"))
    click_at(dlg, RECORD)
    check(reg_get("", "CharaNo") == "6", "記録(&S) stores the new member as the one on patrol")
    click_at(dlg, DONE)
    check(not windows("^パトロール準備$"), "準備完了(&C) closes the dialog")
    seen = set()
    end = time.time() + 8
    while time.time() < end:
        seen |= colours_of(char)
        time.sleep(0.3)
    check(RED in seen and BLUE in seen, f"the new member walks at once with its two frames ({sorted(seen)[:6]})")
check(choose_from_tray_menu(MENU_EXIT_Y), "the menu comes again")
box = wait_window("^Kesomaru Message$", 10)
if box:
    click_ok(box, buttons=2)
expect_exit(p, "the patrol ends")
stored = reg_get_all()
check(stored.get(("Profile", "ProfileNewIcons0"), "").upper() == "C:\\KESOICONS\\MY1.ICO"
      and stored.get(("Profile", "ProfileNewIcons1"), "").upper() == "C:\\KESOICONS\\MY2.ICO",
      f"both icon paths are stored ({stored.get(('Profile', 'ProfileNewIcons0'))}, {stored.get(('Profile', 'ProfileNewIcons1'))})")

p = start()
char = wait_window(re.escape(CHARACTER))
check(char is not None, "the patrol starts again")
if char:
    seen = set()
    end = time.time() + 10
    while time.time() < end:
        seen |= colours_of(char)
        time.sleep(0.3)
    check(RED in seen and BLUE in seen, f"after the restart the new member walks with its two frames ({sorted(seen)[:6]})")
stop(p)
finish()
