"""An alarm stored for the next minute fires by itself: the balloon says the alarm's text
under the member at that minute and not before. Alt+F4 closes the alarm dialog and starts
nothing; the dialog then sets alarm 2 from the keyboard and the pointer."""
import datetime
import re
import time

from harness import *

first_start_then_stop()
reg_set("Control", "OpeningTitle", "1")
reg_set("Control", "RandomMessage", "0")
reg_set("Control", "AutoRerunTime", "0")
# The next minute by the clock Wine reads (the machine's local time); at least 15 s ahead.
at = datetime.datetime.now() + datetime.timedelta(seconds=75)
at = at.replace(second=0, microsecond=0)
reg_set("Alarm", "Alarm03TimeHM", at.strftime("%H:%M"))
reg_set("Alarm", "Alarm03TimerSetType", "2")
reg_set_text("Alarm", {"Alarm03Message": "e2eのアラームです、時間ですよ！"})
p = start()
char = wait_window(re.escape(CHARACTER))
check(char is not None, "the character window appears")
wait = (at - datetime.datetime.now()).total_seconds()
check(wait > 5, f"the alarm is {wait:.0f} s ahead")
time.sleep(max(0, wait - 3))
check(not windows("^ふきだし$"), "nothing is said before the alarm's time")
balloon = wait_window("^ふきだし$", 12)
check(balloon is not None, "the alarm speaks at its time")
if balloon and char:
    bx, by, bw, bh = geometry(balloon)
    cx, cy, cw, ch = geometry(char)
    check(by == cy + ch and bw > 96, f"its text stands in the balloon under the member ({bx},{by} {bw}x{bh})")
check(reg_get("Alarm", "Alarm03TimerSetType") == "2", "a run that is not saved leaves the stored kind as it was")

# Alt+F4 closes the alarm dialog as its close box does and starts nothing (the key goes to
# the window with the focus, as a keyboard's does).
before = set(windows("."))
check(choose_from_tray_menu(51), "the badge pops the menu up")  # アラームセット(&A)...
dlg = wait_window("^アラームセット$", 10)
check(dlg is not None, "the menu opens the alarm dialog")
if dlg:
    time.sleep(0.5)
    run("xdotool", "key", "alt+F4")
    time.sleep(2)
    check(not windows("^アラームセット$"), "Alt+F4 closes the alarm dialog")
    new = [run("xdotool", "getwindowname", str(w)).stdout.strip() for w in set(windows(".")) - before]
    check(not [n for n in new if n != "ふきだし"], f"Alt+F4 starts nothing (new windows: {new})")

# The alarm dialog from the menu: alarm 2 chosen with Ctrl+2, its time taken from the clock
# with a click on the time display and moved on a minute with the scroll bar's arrow, every
# day, a typed text, OK; then the patrol ends (which saves) and the registry has it.
check(choose_from_tray_menu(51), "the badge pops the menu up")  # アラームセット(&A)...
dlg = wait_window("^アラームセット$", 10)
check(dlg is not None, "the menu opens the alarm dialog")
if dlg:
    time.sleep(0.5)
    press(dlg, "ctrl+2")
    before = datetime.datetime.now()
    click_twips(dlg, 300 + 2295 // 2, 660 + 765 // 2)  # the time display: now
    after = datetime.datetime.now()
    time.sleep(0.3)
    click_twips(dlg, 3180 + 1755 - 120, 1140 + 142)  # the minute bar's right arrow
    click_twips(dlg, 2100 + 300, 1740 + 187)  # 毎日
    click_twips(dlg, 3180 + 1200, 1740 + 172)  # the text box of the phrase list
    press(dlg, "ctrl+a")
    run("xdotool", "type", "--window", str(dlg), "--delay", "30", "e2e wake up")
    time.sleep(0.5)
    run("import", "-window", str(dlg), os.path.join(BUILD, "e2e_alarm_dialog.png"))
    # Alarm 4: the third phrase clicked in the open list is the one kept.
    press(dlg, "ctrl+4")
    time.sleep(0.3)
    click_twips(dlg, 3180 + 3135 - 120, 1740 + 172)  # the list's arrow
    time.sleep(0.5)
    run("import", "-window", "root", os.path.join(BUILD, "e2e_alarm_list.png"))
    # The open list is a window of its own, as high as the screen lets it be: found by its
    # place (it starts at the box's left edge); its items are 16 pixels high.
    dx, dy, dw, dh = geometry(dlg)
    box_left = dx + 3 + 3180 // 15
    lists = []
    for line in run("xwininfo", "-root", "-children").stdout.splitlines():
        m = re.search(r"(\d+)x(\d+)\+(-?\d+)\+(-?\d+)\s+\+-?\d+\+-?\d+\s*$", line)
        if m:
            w, h, x, y = map(int, m.groups())
            if abs(x - box_left) <= 3 and h > 100:
                lists.append((x, y, w, h))
    check(len(lists) == 1, f"the phrase list is open ({lists})")
    if lists:
        lx, ly, lw, lh = lists[0]
        run("xdotool", "mousemove", str(lx + 40), str(ly + 1 + 16 * 2 + 8), "click", "1")
    time.sleep(0.5)
    run("import", "-window", str(dlg), os.path.join(BUILD, "e2e_alarm_phrase.png"))
    click_twips(dlg, 3480 + 650, 2880 + 187)  # OK
    time.sleep(1)
    check(not windows("^アラームセット$"), "OK closes the dialog")
    check(choose_from_tray_menu(280), "the menu comes again")  # パトロール終了(&X)...
    box = wait_window("^Kesomaru Message$", 10)
    if box:
        click_ok(box, buttons=2)
    expect_exit(p, "the patrol ends, saving")
    want = {((t + datetime.timedelta(minutes=1)).strftime("%H:%M")) for t in (before, after)}
    # The bar ends at :59.
    want |= {t.strftime("%H:%M") for t in (before, after) if t.minute == 59}
    stored = (reg_get("Alarm", "Alarm02TimeHM"), reg_get("Alarm", "Alarm02TimerSetType"), reg_get("Alarm", "Alarm02Message"))
    check(stored[0] in want and stored[1:] == ("3", "e2e wake up"),
          f"alarm 2 is stored as set: a minute after now, every day, the typed text ({stored}, time one of {sorted(want)})")
    picked = reg_get_all().get(("Alarm", "Alarm04Message"))
    check(picked == "めしだぞー！", f"the third phrase picked with the pointer is stored for alarm 4 ({picked!r})")
stop(p)
finish()
