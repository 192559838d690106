"""An alarm stored for the next minute fires by itself: the balloon says the alarm's text
under the member at that minute and not before."""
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
stop(p)
check(reg_get("Alarm", "Alarm03TimerSetType") == "2", "a run that was not saved leaves the stored kind as it was")
finish()
