"""Two monitors side by side (800x600 and the lower 640x480 right of it) with "全モニターを巡回"
on: the cat walks from the first monitor onto the second, drawn there over the desktop as
on the first, and never walks in the strip below the lower monitor that no monitor shows.
Its balloon and a dialog open on the monitor it is on."""
import os
import re
import time

from two_monitors import private_prefix, start_two_monitor_display

private_prefix("wineprefix-two")
display, stop_display = start_two_monitor_display(("800x600+0+0", "640x480+800+0"))
os.environ["DISPLAY"] = display

from harness import *  # noqa: E402  (after the display and the prefix are chosen)

try:
    first_start_then_stop()
    reg_set("Control", "OpeningTitle", "1")
    reg_set("Control", "RandomMessage", "0")
    reg_set("Control", "AllMonitors", "1")
    # The cat a little quicker than its own pace: 20 pixels every 0.2 s.
    reg_set("Profile", "Profile1SpeedMove", "3")
    reg_set("Profile", "Profile1SpeedSecnd", "20")
    paint_desktop(1440, 600)
    p = start()
    char = wait_window(re.escape(CHARACTER))
    check(char is not None, "the character window appears")
    frames = [icon("02_cat_walk1.txt"), icon("03_cat_walk2.txt")]
    places, on_second, shot_saved = [], 0, False
    end = time.time() + 90
    while char and time.time() < end and on_second < 3:
        shot, (x, y, w, h) = steady_shot(char)
        places.append((x, y))
        if x >= 800 and x + 32 <= 1440:
            on_second += 1
            check_character(shot, x, y, frames, f"on the second monitor at {x},{y}", covered_by_others({char}))
            if not shot_saved:
                run("import", "-window", "root", os.path.join(BUILD, "e2e_monitors_second.png"))
                shot_saved = True
        time.sleep(0.3)
    check(on_second >= 3, f"the cat walks onto the second monitor ({len(places)} places seen)")
    # One place starting on the first monitor, the next on the second, on the same row.
    crossed = any(y1 == y2 and x1 < 800 <= x2 for (x1, y1), (x2, y2) in zip(places, places[1:]))
    check(crossed, f"it crosses from the first monitor onto the second on one row ({places})")
    strip = [(x, y) for x, y in places if x >= 800 and y + 32 > 480]
    check(not strip, f"it never walks below the lower monitor ({strip})")
    rows = {y for _, y in places}
    check(all(y + 32 <= 600 for y in rows), f"every row lies on a monitor ({sorted(rows)})")

    # On the second monitor the balloon opens there, and so does a dialog.
    placed = None
    end = time.time() + 60
    while char and time.time() < end:
        x, y, _, _ = geometry(char)
        if 820 <= x <= 1200:
            placed = (x, y)
            run("xdotool", "windowactivate", "--sync", str(char))
            press(char, "Return")
            break
        time.sleep(0.1)
    check(placed is not None, "the cat is on the second monitor again")
    balloon = wait_window("^ふきだし$", 10) if placed else None
    check(balloon is not None, "Enter opens the balloon on the second monitor")
    if balloon:
        time.sleep(0.5)
        bx, by, bw, bh = geometry(balloon)
        check(800 <= bx and bx + bw <= 1440 and by + bh <= 480,
              f"the balloon lies on the second monitor ({bx},{by} {bw}x{bh})")
        run("import", "-window", "root", os.path.join(BUILD, "e2e_monitors_balloon.png"))
    if placed and choose_from_tray_menu(305):
        dialog = wait_window("^ケソマルのプロパティ$", 10)
        check(dialog is not None, "the properties dialog opens")
        if dialog:
            time.sleep(0.5)
            dx, dy, dw, dh = geometry(dialog)
            check(800 <= dx and dx + dw <= 1440 and dy + dh <= 480,
                  f"the dialog opens on the member's monitor ({dx},{dy} {dw}x{dh})")
            run("import", "-window", "root", os.path.join(BUILD, "e2e_monitors_dialog.png"))
            press(dialog, "Escape")
    else:
        check(False, "the tray menu opens")
    stop(p)
finally:
    stop_display()
finish()
