"""A member of one's own, as a person enlists it: two icon files made here, picked in the
icon picker from the profile page's "入隊" (the first file brings its partner), recorded
with "記録(&S)"; after the patrol ends and starts again, that member walks. Then two PNG
pictures, and a Shimeji-ee image set taken mirrored, enlisted the same way: each walks in a
cell of its own size, drawn through its mask."""
import os
import re
import time

from harness import *
from pictures import write_fox_pair, write_image_set, save_crop

PREFIX = os.environ.get("WINEPREFIX") or os.path.join(BUILD, "wineprefix")
ICONS = os.path.join(PREFIX, "drive_c", "kesoicons")
PICTURES = os.path.join(PREFIX, "drive_c", "kesopics")
IMAGE_SET = os.path.join(PREFIX, "drive_c", "kesoset", "img")
PICKER_OPENED = "^新入隊員ｱｲｺﾝの選択$"
PICKER_PICKED = "^ｱﾆﾒｰｼｮﾝｱｲｺﾝの選択$"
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


def end_patrol(p, label):
    """Ends the patrol by its menu, which takes its tray icon away (a killed one leaves its
    icon in Wine's tray, where the next start's clicks would go)."""
    box = wait_window("^Kesomaru Message$", 10) if choose_from_tray_menu(MENU_EXIT_Y) else None
    if box:
        click_ok(box, buttons=2)
        expect_exit(p, f"{label}: the patrol ends")
    else:
        check(False, f"{label}: the menu ends the patrol")
        stop(p)


end_patrol(p, "the icon member")


def enlist_pictures(label, folder, frames, side, image_set):
    """Starts the patrol with the picker's folder at folder, enlists member 6 by a click on
    the folder's first file (answering the image set's question with yes), records it, and
    checks that it walks in a cell of side pixels, drawn as frames."""
    reg_set_text("Browse", {"AnimeIcoDir": folder})
    p = start()
    char = wait_window(re.escape(CHARACTER))
    check(char is not None, f"{label}: the patrol starts")
    check(choose_from_tray_menu(MENU_JUNBI_Y), f"{label}: the badge pops the menu up")
    dlg = wait_window("^パトロール準備$", 10)
    check(dlg is not None, f"{label}: the preparation dialog opens")
    if not dlg or not char:
        stop(p)
        return
    time.sleep(1)
    click_at(dlg, PROFILE_TAB)
    click_at(dlg, MEMBER6_TAB)
    click_at(dlg, ENLIST)
    picker = wait_window(PICKER_OPENED, 10)
    check(picker is not None, f"{label}: 入隊 opens the icon picker")
    if picker:
        time.sleep(1)
        # A folder of pictures alone opens with the picture files listed.
        click_twips(picker, 60 + 3000 + 600, 600 + 110)
        time.sleep(1)
        if image_set:
            box = None
            end = time.time() + 10
            while box is None and time.time() < end:
                box = next((w for w in windows(PICKER_PICKED) if w != picker), None)
                time.sleep(0.2)
            check(box is not None, f"{label}: the picker asks whether to take the image set's walking steps")
            if box:
                click_ok(box, buttons=2)  # はい
                time.sleep(1)
        name = "image_set" if image_set else "png"
        run("import", "-window", str(picker), os.path.join(BUILD, f"e2e_enlist_picker_{name}.png"))
        click_twips(picker, 60 + 300 + 577, 3720 + 187)  # &OK
        time.sleep(1)
        check(not windows(PICKER_OPENED) and not windows(PICKER_PICKED), f"{label}: OK takes both and closes the picker")
    run("import", "-window", str(dlg), os.path.join(BUILD, f"e2e_enlist_profile_{'image_set' if image_set else 'png'}.png"))
    click_at(dlg, RECORD)
    click_at(dlg, DONE)
    check(not windows("^パトロール準備$"), f"{label}: 準備完了(&C) closes the dialog")
    time.sleep(1)
    _, _, w, h = geometry(char)
    check((w, h) == (side, side), f"{label}: the member's cell is {side} x {side} ({w}x{h})")
    shot, (x, y, w, h) = steady_shot(char)
    check_character(shot, x, y, frames, f"{label} walking", covered_by_others({char}))
    save_crop(shot, x, y, w, h, os.path.join(BUILD, f"e2e_enlist_walk_{'image_set' if image_set else 'png'}.png"))
    seen = set()
    end = time.time() + 6
    while time.time() < end:
        shot, (x, y, w, h) = steady_shot(char)
        seen |= {shot.pixel(x + dx, y + dy) for dx in range(0, w, 2) for dy in range(0, h, 2)}
        time.sleep(0.3)
    check(RED in seen and BLUE in seen, f"{label}: both frames show as it walks")
    end_patrol(p, label)


paint_desktop()
enlist_pictures("a PNG member", "C:\\kesopics", write_fox_pair(PICTURES), 40, image_set=False)
stored = reg_get_all()
check(stored.get(("Profile", "ProfileNewIcons1"), "").upper() == "C:\\KESOPICS\\FOX2.PNG"
      and stored.get(("Profile", "ProfileNewIconsMirror")) == "0", "the pictures are stored, not mirrored")
enlist_pictures("an image set", "C:\\kesoset\\img", write_image_set(IMAGE_SET), 32, image_set=True)
stored = reg_get_all()
check(stored.get(("Profile", "ProfileNewIcons0"), "").lower() == "c:\\kesoset\\img\\shime2.png"
      and stored.get(("Profile", "ProfileNewIcons1"), "").lower() == "c:\\kesoset\\img\\shime3.png"
      and stored.get(("Profile", "ProfileNewIconsMirror")) == "-1",
      f"the image set's walking steps are stored mirrored ({stored.get(('Profile', 'ProfileNewIcons0'))})")
finish()
