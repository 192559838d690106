"""Ending the patrol from the tray menu, as a person does: the parting line and the
confirmation show, the member shrinks away, the process ends, the badge leaves the tray,
and every stored value reads back as it was (Japanese text and text outside code page 932
included). Then the two other ends: Windows ending the session, and the window closed by
another program; each stores what was changed since the start."""
import re
import time

from harness import *

first_start_then_stop()
reg_set("Control", "OpeningTitle", "1")
reg_set("Control", "RandomMessage", "0")
reg_set_text("Profile", {"Profile6CharaName": "Zoë 🐧 펭귄", "Profile1Message": "どうするﾆｬﾝ! 😀"})
reg_set_text("Browse", {"WallPaperDir": "C:\\Users\\Zoë\\壁紙"})
before = reg_get_all()
check(before.get(("Profile", "Profile6CharaName")) == "Zoë 🐧 펭귄", "text outside code page 932 is stored for the test")
p = start()
char = wait_window(re.escape(CHARACTER))
check(char is not None, "the character window appears")
tray = wait_window("^Wine System Tray$", 5)
check(tray is not None, "the badge is in the tray")
if tray:
    tx, ty, _, _ = geometry(tray)
    # First a change the save must carry: stay in place. Entries are chosen with the pointer.
    def choose(row_y):
        check(choose_from_tray_menu(row_y), "the badge pops the menu up")
    choose(109)  # その場に待機(&F)
    choose(280)  # パトロール終了(&X)...
    box = wait_window("^Kesomaru Message$", 10)
    check(box is not None, "the confirmation asks before the patrol ends")
    check(bool(windows("^ふきだし$")), "the parting line stays up while it asks")
    run("import", "-window", "root", os.path.join(BUILD, "e2e_exit.png"))
    if box:
        click_ok(box, buttons=2)
    expect_exit(p, "the program ends after OK")
    time.sleep(1)
    shot = Shot()
    # The tray's first icon place is empty now: no badge pixels there.
    gone = all(shot.pixel(tx + 5 + dx, ty + 23 + dy) == shot.pixel(tx + 3, ty + 40) for dx in range(16) for dy in range(16))
    check(gone or not windows("^Wine System Tray$"), "the badge leaves the tray")
after = reg_get_all()
# The place is the window's own at the moment of saving; everything else must be as it was.
moved = {("", "CharaTop"), ("", "CharaLeft"), ("Menu", "StopCheck")}
changed = {k: (before.get(k), after.get(k)) for k in set(before) | set(after) if k not in moved and before.get(k) != after.get(k)}
check(after.get(("Profile", "Profile6CharaName")) == "Zoë 🐧 펭귄" and len(after) > 100 and not changed, f"every stored value reads back as it was ({len(after)} values, changed: {changed})")
check(after.get(("Menu", "StopCheck")) == "-1", "the change made in this run was saved (StopCheck -1)")
check(after.get(("Control", "JunbiWindow")) == "0", "JunbiWindow is stored as 0")
stop(p)

# A change made since the start (stay in place switched, through the menu) is stored when
# Windows ends the session, and when another program closes the patrol's windows.
ends = [("the end of the Windows session", [WINE, "wineboot", "--end-session"], "0"),
        ("a close from another program", [WINE, "taskkill", "/im", "TOVURI95.EXE"], "-1")]
for what, command, stored in ends:
    reg_set("Menu", "StopCheck", "-1" if stored == "0" else "0")  # the menu switches it to `stored`
    p = start()
    check(wait_window(re.escape(CHARACTER)) is not None, f"the character window appears before {what}")
    time.sleep(1)
    check(choose_from_tray_menu(109), "the badge pops the menu up")  # その場に待機(&F)
    time.sleep(1)
    run(*command)
    expect_exit(p, f"the program ends at {what}")
    check(reg_get("Menu", "StopCheck") == stored, f"{what} stores the change made since the start (StopCheck {stored})")
    stop(p)
finish()
