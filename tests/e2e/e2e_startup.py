"""Start-up seen from outside: the first start, the splash, the stay-in-place place with
its captured background, a second instance and a bad command line."""
import re
import time

from harness import *

# Any argument but the maker's word is refused.
reg_reset()
p = start("/x")
box = wait_window("^Kesomaru for Windows95  Version 1.2$", 20)
check(box is not None, "a bad command line shows its box")
check(not windows(re.escape(CHARACTER)), "no character window for a bad command line")
if box:
    click_ok(box)
expect_exit(p, "the program ends after a bad command line")
# A first start: the splash one third down the screen, the help contents, every value stored.
reg_reset()
p = start()
char = wait_window(re.escape(CHARACTER))
check(char is not None, "the character window appears")
splash = wait_window("^Kesomaru Version 1.2$", 10)
check(splash is not None, "the splash shows at the first start")
if splash:
    x, y, w, h = geometry(splash)
    check(abs(x + w / 2 - 512) <= 1 and abs(y + h / 2 - 768 / 3) <= 1, f"the splash is centred one third down ({x},{y} {w}x{h})")
check(wait_window("^Kesomaru ヘルプ", 10) is not None, "the help contents open at the first start")
check(reg_get("", "Version") == "Version 1.2", "the first start stores the settings")
check(reg_get("Control", "OpeningTitle") is None, "OpeningTitle is not stored")
stop(p)

# Stay in place at 1500, 1500 twips (100, 100 pixels), no splash; and the store has lost
# its Version (a registry cleaner, a partial import): it is repaired, not started afresh.
reg_set("Menu", "StopCheck", "-1")
reg_set("", "CharaTop", "1500")
reg_set("", "CharaLeft", "1500")
reg_set("Control", "OpeningTitle", "1")
reg_set("Control", "AutoRerunTime", "77")
reg_set("Profile", "Profile1TokuiWaza", "7")
reg_delete_value(KEY, "Version")
check(reg_get("", "Version") is None, "the Version value is gone before the start")
paint_desktop()
p = start()
char = wait_window(re.escape(CHARACTER))
check(char is not None, "the character window appears in stay-in-place mode")
time.sleep(2)
check(not windows("^Kesomaru Version 1.2$"), "OpeningTitle 1 shows no splash")
check(reg_get("", "Version") == "Version 1.2", "the lost Version is stored again")
kept = {k: reg_get(*k) for k in [("Control", "AutoRerunTime"), ("Profile", "Profile1TokuiWaza"), ("Menu", "StopCheck"),
                                 ("", "CharaTop"), ("", "CharaLeft")]}
check(kept == {("Control", "AutoRerunTime"): "77", ("Profile", "Profile1TokuiWaza"): "7", ("Menu", "StopCheck"): "-1",
               ("", "CharaTop"): "1500", ("", "CharaLeft"): "1500"},
      f"every other value survives the repair, the stored place too ({kept})")
if char:
    check(geometry(char) == (100, 100, 32, 32), f"the character stands at its stored place ({geometry(char)})")
    check_character(Shot(), 100, 100, [icon("02_cat_walk1.txt"), icon("03_cat_walk2.txt")], "stay-in-place",
                    covered_by_others({char}))

# A second start while the first runs.
second = start()
box = wait_window("^Kesomaru$", 20)
check(box is not None, "a second start shows its message box")
if box:
    click_ok(box)
expect_exit(second, "the second start ends")
check(p.poll() is None, "the first instance keeps running")
stop(p)

finish()
