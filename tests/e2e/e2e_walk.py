"""The walking cat from outside: the desktop shows around it in consecutive screenshots,
and it moves along its row by the snapped step of 7 pixels."""
import re
import time

from harness import *

first_start_then_stop()
reg_set("Control", "OpeningTitle", "1")
reg_set("Control", "AutoRerunTime", "3")
reg_set("Control", "RandomMessage", "0")  # no chatter line: it would stop the walk
reg_set_text("Profile", {"Profile1Message": "ニャ"})  # shorter than the narrowest balloon
paint_desktop()
p = start()
char = wait_window(re.escape(CHARACTER))
check(char is not None, "the character window appears")
frames = [icon("02_cat_walk1.txt"), icon("03_cat_walk2.txt")]
places = []
time.sleep(2)
covered = covered_by_others({char})
for i in range(6):
    shot, (x, y, w, h) = steady_shot(char)
    places.append((x, y))
    if x >= 0:
        check_character(shot, x, y, frames, f"shot {i} at {x},{y}", covered)
    time.sleep(0.45)
xs = [x for x, _ in places]
check(len({y for _, y in places}) == 1 and places[0][1] % 32 == 0, f"it keeps to one row ({places})")
check(all(b > a for a, b in zip(xs, xs[1:])), f"it walks to the right ({xs})")
check(all((x + 32) % 7 == 0 for x in xs), f"it moves by whole steps of 7 pixels from its start ({xs})")

# Enter on the character: the cat greets in a balloon right under it, drawn over the desktop.
run("xdotool", "windowactivate", "--sync", str(char))
press(char, "Return")
balloon = wait_window("^ふきだし$", 10)
check(balloon is not None, "Enter on the character opens the balloon")
if balloon:
    time.sleep(0.5)
    cx, cy, cw, ch = geometry(char)
    bx, by, bw, bh = geometry(balloon)
    # Centred under the character, pushed inside the screen at either edge.
    want_x = min(max(cx + cw / 2 - bw / 2, 0), SCREEN_W - bw)
    check(by == cy + ch and abs(bx - want_x) <= 1,
          f"the balloon stands under the character ({bx},{by} {bw}x{bh} under {cx},{cy}, expected x {want_x})")
    check((bw, bh) == (96, 38), f"a short greeting makes the narrowest balloon ({bw}x{bh})")
    shot = Shot()
    corners = [(bx, by), (bx + bw - 1, by), (bx, by + bh - 1), (bx + bw - 1, by + bh - 1)]
    # A corner under another window (Wine's tray, when the row is the top one) shows that window.
    others = covered_by_others({char, balloon})
    corners = [(x, y) for x, y in corners if not any(l <= x < r and t <= y < b for l, t, r, b in others)]
    check(corners and all(shot.pixel(x, y) == pattern_colour(x, y) for x, y in corners),
          f"the desktop shows at the balloon's corners ({len(corners)} in sight)")
    mid = bx + bw // 2
    check(shot.pixel(mid, by + 20) == (255, 255, 255), "the balloon's body is white")
    check(shot.pixel(mid, by) == (0, 0, 0), "the tail's tip points up at the top middle")
    # AutoRerunTime is 3 seconds here (hiding a window takes Wine up to 2 s without a window manager).
    time.sleep(7)
    check(not windows("^ふきだし$"), "the balloon closes by itself after AutoRerunTime")
stop(p)

# Always on top, standing: a plain window of another program that comes to the front over
# the member goes back under it within the clock's second (without a window manager the
# display stacks the newcomer over every window until the member is raised again); the member
# shows whole over it, and the window's colour shows around the member.
reg_set("Menu", "StopCheck", "-1")
reg_set("Menu", "TopWindowCheck", "-1")
reg_set("", "CharaLeft", "3000")  # 200, 200 pixels
reg_set("", "CharaTop", "3000")
p = start()
char = wait_window(re.escape(CHARACTER))
time.sleep(2)
q, colour = start_colour_window(150, 150, 300, 300)
check(colour is not None, "a plain window comes up over the member")
if char and colour:
    time.sleep(2.5)
    shot, (x, y, _, _) = steady_shot(char)
    check((x, y) == (200, 200), f"the member stands where it was put ({x},{y})")
    check_character(shot, x, y, frames, "a window brought to the front over the member",
                    ground=lambda sx, sy: COLOURS[0])
q.kill()
stop(p)
reg_set("Menu", "StopCheck", "0")
reg_set("Menu", "TopWindowCheck", "0")

# The fastest member crosses the screen in about 150 ms: it wraps to new rows and walks on.
reg_set("", "CharaNo", "4")
p = start()
char = wait_window(re.escape(CHARACTER))
time.sleep(3)
seen = set()
for _ in range(10):
    x, y, _, _ = geometry(char)
    seen.add((x, y))
    time.sleep(0.1)
check(len(seen) >= 5 and any(-32 < x < 1024 for x, _ in seen), f"the squirrel keeps walking across rows ({sorted(seen)[:5]}...)")
check(len({y for _, y in seen}) >= 2, "it comes back on new rows after the right edge")
stop(p)
finish()
