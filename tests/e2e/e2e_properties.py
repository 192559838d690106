"""The properties dialog from the tray menu: "Windows の起動時にパトロール開始" checked with
the pointer and OK puts this program's path, quoted, into the current user's Run key; the
next opening shows it checked, and unchecking it from the keyboard takes the value out.
"全モニターを巡回" checked on the way is saved when the patrol ends. From the keyboard, Alt+W,
digits and Enter set the balloon's delay, and Alt+F4 closes the dialog and starts nothing."""
import re
import time

from harness import *

RUN_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Run"
TITLE = "^ケソマルのプロパティ$"
MENU_PROPERTY_Y = 305
MENU_EXIT_Y = 280
START_BOX = (360 + 600, 4200 + 187)   # on the box's text
MONITORS_BOX = (360 + 600, 3780 + 187)
OK = (360 + 622, 4800 + 187)


def open_dialog():
    for _ in range(2):  # a click the tray does not take is tried once more
        if choose_from_tray_menu(MENU_PROPERTY_Y):
            dlg = wait_window(TITLE, 10)
            if dlg:
                time.sleep(1)
                return dlg
    return None


first_start_then_stop()
reg_set("Control", "OpeningTitle", "1")
reg_set("Control", "RandomMessage", "0")
reg_set("Control", "AutoRerunTime", "0")
reg_set("Control", "AllMonitors", "0")
reg_delete_value(RUN_KEY, "Kesomaru")
exe = run(WINE, "winepath", "-w", EXE).stdout.strip()

p = start()
char = wait_window(re.escape(CHARACTER))
check(char is not None, "the character window appears")
dlg = open_dialog()
check(dlg is not None, "the menu opens the properties dialog")
if dlg:
    _, _, w, h = geometry(dlg)
    check((w, h) == (359, 377), f"the dialog is 5385 x 5655 twips ({w}x{h} px)")
    click_twips(dlg, *START_BOX)
    click_twips(dlg, *MONITORS_BOX)
    time.sleep(0.5)
    run("import", "-window", str(dlg), os.path.join(BUILD, "e2e_properties_dialog.png"))
    check(reg_query_value(RUN_KEY, "Kesomaru") is None, "nothing is written before OK")
    click_twips(dlg, *OK)
    time.sleep(1)
    check(not windows(TITLE), "OK closes the dialog")
    value = reg_query_value(RUN_KEY, "Kesomaru")
    check(value is not None and value.lower() == f'"{exe}"'.lower(),
          f"the Run key names this program in quotes ({value!r}, program {exe!r})")

    # Again, this time from the keyboard: Tab from the first box to the start box (the
    # delay field and the chosen balloon size lie between), the space bar unchecks it.
    dlg = open_dialog()
    check(dlg is not None, "the dialog opens again")
    if dlg:
        for _ in range(6):
            press(dlg, "Tab")
            time.sleep(0.2)
        press(dlg, "space")
        time.sleep(0.5)
        run("import", "-window", str(dlg), os.path.join(BUILD, "e2e_properties_unchecked.png"))
        check(reg_query_value(RUN_KEY, "Kesomaru") is not None, "the next opening leaves the value until OK")
        click_twips(dlg, *OK)
        time.sleep(1)
        check(not windows(TITLE), "OK closes it")
        check(reg_query_value(RUN_KEY, "Kesomaru") is None, "unchecked and OK: the value is gone")

    # A keyboard user: Alt+W (the delay label's letter) moves to the delay field, the digits
    # typed next arrive there, and Enter presses OK; no window menu comes up in between.
    # The keys go to the window with the focus, as a keyboard's do (a key sent to a window
    # that closes on it would lose its release).
    dlg = open_dialog()
    check(dlg is not None, "the dialog opens a third time")
    if dlg:
        run("xdotool", "key", "alt+w")
        time.sleep(0.5)
        run("xdotool", "type", "--delay", "50", "25")
        time.sleep(0.5)
        run("import", "-window", "root", os.path.join(BUILD, "e2e_properties_mnemonic.png"))
        run("xdotool", "key", "Return")
        time.sleep(1)
        check(not windows(TITLE), "Alt+W, digits and Enter: OK closed the dialog (no window menu took the keys)")

    # Alt+F4 closes it as its close box does, and starts nothing.
    before = set(windows("."))
    dlg = open_dialog()
    check(dlg is not None, "the dialog opens a fourth time")
    if dlg:
        run("xdotool", "key", "alt+F4")
        time.sleep(2)
        check(not windows(TITLE), "Alt+F4 closes the dialog")
        new = [run("xdotool", "getwindowname", str(w)).stdout.strip() for w in set(windows(".")) - before]
        check(not [n for n in new if n != "ふきだし"], f"Alt+F4 starts nothing (new windows: {new})")

check(choose_from_tray_menu(MENU_EXIT_Y), "the menu comes again")
box = wait_window("^Kesomaru Message$", 10)
if box:
    click_ok(box, buttons=2)
expect_exit(p, "the patrol ends, saving")
check(reg_get("Control", "AllMonitors") == "-1", f"全モニターを巡回 is saved on ({reg_get('Control', 'AllMonitors')!r})")
check(reg_get("Control", "AutoRerunTime") == "25", f"the delay typed after Alt+W is saved ({reg_get('Control', 'AutoRerunTime')!r})")
reg_delete_value(RUN_KEY, "Kesomaru")
stop(p)
finish()
