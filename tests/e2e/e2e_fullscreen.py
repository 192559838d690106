"""A full-screen program (a captionless window over the whole screen, in the foreground)
hides the walking member; it comes back on its row when the program ends. A maximised
window with a caption covers the screen too but is no full-screen program."""
import os
import re
import subprocess
import time

from harness import *

FIXTURE = os.path.join(BUILD, "tests", "full_screen_fixture.exe")


def visible():
    return bool(windows(re.escape(CHARACTER)))


def wait_until(condition, timeout):
    end = time.time() + timeout
    while time.time() < end:
        if condition():
            return True
        time.sleep(0.2)
    return False


first_start_then_stop()
reg_set("Control", "OpeningTitle", "1")
reg_set("Control", "AutoRerunTime", "3")
reg_set("Control", "RandomMessage", "0")
p = start()
char = wait_window(re.escape(CHARACTER))
check(char is not None, "the character window appears")
time.sleep(2)

# An ordinary window maximised: the member walks on.
game = subprocess.Popen([WINE, FIXTURE, "caption", "30"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
check(wait_window("^full screen fixture$", 20) is not None, "the maximised window is up")
time.sleep(3)
check(visible(), "a maximised window with a caption leaves the member in view")
game.kill()
game.wait(10)
wait_until(lambda: not windows("^full screen fixture$"), 10)
time.sleep(1)

# A full-screen program: the member goes out of sight within a tick or two.
game = subprocess.Popen([WINE, FIXTURE, "60"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
check(wait_window("^full screen fixture$", 20) is not None, "the full-screen window is up")
check(wait_until(lambda: not visible(), 5), "the member hides behind the full-screen program")
hx, row, _, _ = geometry(char)  # where it stood when it went
time.sleep(3)
check(not visible(), "it stays out of sight while the program runs")
game.kill()
game.wait(10)
check(wait_until(visible, 6), "it comes back when the program ends")
char = wait_window(re.escape(CHARACTER), 1)
if char:
    x, y, _, _ = geometry(char)
    check(y == row and hx <= x <= hx + 50, f"back where it was ({x},{y}; it went at {hx},{row})")
check(p.poll() is None, "the program runs on")
stop(p)
finish()
