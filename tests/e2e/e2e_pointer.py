"""The member with the pointer, as a person uses it: a left click greets, a right click
runs the special move, a double click brings the next member, the badge in the tray opens
the menu, the balloon's letter keys run their commands, and the member chatters by itself."""
import re
import time

from harness import *

first_start_then_stop()
reg_set("Control", "OpeningTitle", "1")
reg_set("Profile", "Profile1TokuiWaza", "1")  # the cat's special move: the date and time
reg_set_text("Profile", {"Profile1Message": "ニャ"})  # shorter than the narrowest balloon
paint_desktop()

# Chatter every ten seconds by itself.
reg_set("Control", "RandomMessage", "-1")
reg_set("Control", "RandomMsgTime", "10")
reg_set("Control", "AutoRerunTime", "3")
p = start()
char = wait_window(re.escape(CHARACTER))
# A line is new when the balloon was gone for more than a second before it.
shown = []
end = time.time() + 26
last_up = 0
while time.time() < end:
    if windows("^ふきだし$"):
        if time.time() - last_up > 1.5:
            shown.append(time.time())
        last_up = time.time()
    time.sleep(0.2)
gaps = [round(b - a, 1) for a, b in zip(shown, shown[1:])]
check(len(shown) >= 2 and all(8 <= g <= 13 for g in gaps), f"a chatter line comes by itself every ten seconds ({gaps})")
stop(p)

reg_set("Control", "RandomMessage", "0")
reg_set("Control", "AutoRerunTime", "0")
p = start()
char = wait_window(re.escape(CHARACTER))
check(char is not None, "the character window appears")


def balloon_up(timeout=5):
    return wait_window("^ふきだし$", timeout)


def balloon_gone(timeout=5):
    end = time.time() + timeout
    while time.time() < end:
        if not windows("^ふきだし$"):
            return True
        time.sleep(0.1)
    return False


def click_member(button=1, repeat=1):
    time.sleep(0.8)  # clicks closer together would make a double click
    x, y, w, h = geometry(char)
    args = ["xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click"]
    if repeat > 1:
        args += ["--repeat", str(repeat), "--delay", "80"]
    run(*args, str(button))


# Wait until the cat is wholly on the screen.
end = time.time() + 10
while char and geometry(char)[0] < 40 and time.time() < end:
    time.sleep(0.2)

if char:
    click_member(1)
    b = balloon_up()
    check(b is not None, "a left click on the walking cat opens the balloon")
    if b:
        cx, cy, cw, ch = geometry(char)
        bx, by, bw, bh = geometry(b)
        want_x = min(max(cx + cw / 2 - bw / 2, 0), SCREEN_W - bw)
        check(by == cy + ch and abs(bx - want_x) <= 1 and (bw, bh) == (96, 38),
              f"the greeting stands right under the cat ({bx},{by} {bw}x{bh} under {cx},{cy})")
    click_member(1)
    check(balloon_gone(), "the next left click closes it")

    click_member(3)
    b = balloon_up()
    check(b is not None, "a right click runs the special move (the date and time)")
    if b:
        check(geometry(b)[2] > 96, f"the date and time make a wider balloon than the greeting ({geometry(b)[2]})")
    click_member(1)
    balloon_gone()

    # A double click: the press greets, then the rooster takes over and the balloon closes.
    click_member(1, repeat=2)
    time.sleep(1.5)
    check(not windows("^ふきだし$"), "after the double click the balloon is closed")
    shot, (x, y, w, h) = steady_shot(char)
    if x >= 0 and x + 32 <= SCREEN_W:
        check_character(shot, x, y, [icon("04_rooster_walk1.txt"), icon("05_rooster_walk2.txt")],
                        "the next member, the rooster", covered_by_others({char}))

# The badge in the tray: a left click opens the menu at the pointer.
tray = wait_window("^Wine System Tray$", 5)
check(tray is not None, "the tray shows the badge")
if tray:
    tx, ty, _, _ = geometry(tray)
    menu = pop_tray_menu()
    check(menu is not None, "a click on the badge pops up the menu")
    if menu:
        mx, my, mw, mh = geometry(menu)
        check(mh > 250 and abs(mx - (tx + 13)) <= 2, f"the menu hangs from the pointer ({mx},{my} {mw}x{mh})")
        run("import", "-window", "root", os.path.join(BUILD, "e2e_menu.png"))
        # The first entry says the member's name.
        run("xdotool", "mousemove", str(mx + 40), str(my + 12), "click", "1")
        b = balloon_up()
        check(b is not None, "名前は？ in the menu makes the member say its name")
        if b:
            # A letter key on the balloon: D says the date and time.
            press(b, "d")
            time.sleep(1)
            b = balloon_up()
            check(b is not None and geometry(b)[2] > 96, "the balloon's D key says the date and time")
            if b:
                press(b, "g")
                check(balloon_gone(), "the balloon's G key closes it")
stop(p)
finish()
