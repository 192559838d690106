"""The preparation dialog as a person uses it: opened from the tray menu, its pages turned
with the pointer and looked at, another member chosen with its button (the walking
character takes it at once), the settings recorded, and the keyboard: Ctrl+Tab, a
mnemonic, Enter and Escape."""
import re
import time

from harness import *

# Places inside the dialog's window (its caption and border included), at 96 dpi.
TABS = {"control": (60, 40), "profile": (155, 40), "launcher": (246, 40), "wallpaper": (332, 40)}
MEMBER_BUTTON_Y = 188
MEMBER_BUTTON_X = [143, 183, 223, 263, 303, 343]
RECORD = (315, 409)
GREETING_FIELD = (250, 221)  # on the profile page
MENU_JUNBI_Y = 149  # "パトロール準備(&P)..." in the tray menu, from its top


def dialog():
    return wait_window("^パトロール準備$", 10)


def open_from_tray(shot_name=None):
    menu = pop_tray_menu()
    check(menu is not None, "the badge pops the menu up")
    if menu is None:
        return None
    mx, my, _, _ = geometry(menu)
    if shot_name:
        run("import", "-window", "root", "-crop", "260x330+%d+%d" % (mx, my), os.path.join(BUILD, shot_name))
    run("xdotool", "mousemove", str(mx + 40), str(my + MENU_JUNBI_Y), "click", "1")
    return dialog()


def click_in(win, at):
    x, y, _, _ = geometry(win)
    run("xdotool", "mousemove", str(x + at[0]), str(y + at[1]), "click", "1")
    time.sleep(0.8)


def page_shot(win, name):
    x, y, w, h = geometry(win)
    path = os.path.join(BUILD, f"e2e_prep_{name}.png")
    run("import", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}", path)
    shot = Shot()
    # The page's area, inside the tab control, below the tabs.
    return bytes(b for yy in range(y + 60, y + 380, 4) for xx in range(x + 20, x + w - 20, 4) for b in shot.pixel(xx, yy))


first_start_then_stop()
reg_set("Control", "OpeningTitle", "1")
reg_set("Control", "RandomMessage", "0")
reg_set("Control", "AutoRerunTime", "0")
reg_set("", "CharaNo", "1")
paint_desktop()
p = start()
char = wait_window(re.escape(CHARACTER))
check(char is not None, "the character window appears")
tray = wait_window("^Wine System Tray$", 5)
check(tray is not None, "the badge is in the tray")
if tray and char:
    dlg = open_from_tray("e2e_prep_menu.png")
    check(dlg is not None, "パトロール準備 in the tray menu opens the dialog")
    if dlg:
        x, y, w, h = geometry(dlg)
        check(abs(x + w / 2 - SCREEN_W / 2) <= 2 and abs(y + h / 2 - SCREEN_H / 2) <= 2,
              f"the dialog stands in the middle of the screen ({x},{y} {w}x{h})")
        check(abs(w - 455) <= 10, f"the dialog is 6825 twips wide ({w} px)")
        # Every page with the pointer; each looks different from the others.
        pages = {}
        for name in ["profile", "launcher", "wallpaper", "control"]:
            click_in(dlg, TABS[name])
            pages[name] = page_shot(dlg, name)
        same = [(a, b) for a in pages for b in pages if a < b and pages[a] == pages[b]]
        check(not same, f"each tab shows its own page (alike: {same})")

        # The rooster with its button: the walking character takes it at once.
        click_in(dlg, (MEMBER_BUTTON_X[1], MEMBER_BUTTON_Y))
        rooster = page_shot(dlg, "rooster")
        check(rooster != pages["control"], "the control page shows the rooster")
        seen = False
        end = time.time() + 40
        while time.time() < end and not seen:
            shot, (cx, cy, cw, ch) = steady_shot(char)
            dx, dy, dw, dh = geometry(dlg)
            clear = cx >= 0 and cx + 32 <= SCREEN_W and cy >= 0 and cy + 32 <= SCREEN_H and (
                cx + 32 <= dx or cx >= dx + dw or cy + 32 <= dy or cy >= dy + dh)
            if clear:
                seen = True
                run("import", "-window", "root", os.path.join(BUILD, "e2e_prep_walk.png"))
                check_character(shot, cx, cy, [icon("04_rooster_walk1.txt"), icon("05_rooster_walk2.txt")],
                                "the rooster walks while the dialog is open", covered_by_others({char}))
            time.sleep(0.3)
        check(seen, "the member walked into view beside the dialog")

        # Recorded while the dialog stays open.
        click_in(dlg, RECORD)
        time.sleep(1)
        check(reg_get("", "CharaNo") == "2", "記録(&S) stores the chosen member")
        check(reg_get("Control", "JunbiWindow") == "-1", "saved from the open dialog: JunbiWindow -1")
        check(bool(windows("^パトロール準備$")), "the dialog stays open after recording")

        # The keyboard: Ctrl+Tab turns the page, Alt+W browses for a sound, Escape closes that.
        run("xdotool", "key", "ctrl+Tab")
        time.sleep(0.8)
        turned = page_shot(dlg, "keys_profile")
        check(turned not in (rooster, pages["launcher"], pages["wallpaper"]), "Ctrl+Tab turns to the profile page")
        run("xdotool", "key", "alt+w")
        browse = wait_window("^サウンドファイルを開く", 10)
        check(browse is not None, "Alt+W opens the file dialog for a sound")
        if browse:
            time.sleep(1)
            click_in(browse, (60, 8))  # the keyboard to it, as a person would by its caption
            run("xdotool", "key", "Escape")
            time.sleep(1)
            end = time.time() + 5
            while time.time() < end and windows("^サウンドファイルを開く"):
                time.sleep(0.2)
            check(not windows("^サウンドファイルを開く"), "Escape closes the file dialog")
        time.sleep(1)
        # On a loaded machine the click may not have given the field the keyboard yet when
        # the key comes: then once more, from a fresh click.
        for attempt in range(2):
            click_in(dlg, GREETING_FIELD)
            time.sleep(0.3)
            run("xdotool", "key", "Return")
            end = time.time() + 5
            while time.time() < end and windows("^パトロール準備$"):
                time.sleep(0.2)
            if not windows("^パトロール準備$"):
                break
        check(not windows("^パトロール準備$"), "Enter presses 準備完了(&C) and the dialog closes")

        # Opened again, it shows the control page; Escape closes it too.
        dlg = open_from_tray()
        check(dlg is not None, "the dialog opens again")
        if dlg:
            time.sleep(1)
            check(page_shot(dlg, "again") != turned, "it opens on the control page")
            click_in(dlg, (200, 8))
            run("xdotool", "key", "Escape")
            end = time.time() + 5
            while time.time() < end and windows("^パトロール準備$"):
                time.sleep(0.2)
            check(not windows("^パトロール準備$"), "Escape closes the dialog")
stop(p)
finish()
