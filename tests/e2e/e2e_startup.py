"""Start-up seen from outside: the first start, the splash, the stay-in-place place with
its captured background, a second instance, a bad command line, /say and /quit handed to
the running patrol, and a start from a folder whose name ends in 表."""
import os
import re
import subprocess
import time

from harness import *



def exit_code(proc, timeout=20):
    try:
        return proc.wait(timeout)
    except subprocess.TimeoutExpired:
        stop(proc)
        return None


def balloon_pixels(balloon):
    """The balloon as it shows on the screen, text and all."""
    shot, (x, y, w, h) = steady_shot(balloon)
    return [shot.pixel(i, j) for j in range(y, y + h) for i in range(x, x + w)]


# /say and /quit with no patrol running start nothing and end with 1, without a box.
reg_reset()
for args in (("/say", "hello"), ("/QUIT",)):
    rc = exit_code(start(*args))
    check(rc == 1, f"{' '.join(args)} with no patrol running ends with 1 ({rc})")
check(not windows(re.escape(CHARACTER)) and not windows("^Kesomaru$"), "they start nothing and show no box")

# Any argument but the maker's word is refused.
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
reg_set("Control", "RandomMessage", "0")  # the balloon opens only when asked
# The greeting is the text /say sends below: what the balloon must look like with it.
SAID = 'ビルド完了 "ok" & 5%'  # short enough to show whole in the widest balloon
reg_set_text("Profile", {"Profile1Message": SAID})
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
    # A loaded machine may take the first click before the box is ready for it.
    for _ in range(10):
        if second.poll() is not None:
            break
        time.sleep(0.5)
    if second.poll() is None and box in windows("^Kesomaru$"):
        click_ok(box)
expect_exit(second, "the second start ends")
check(p.poll() is None, "the first instance keeps running")

# /say from a second start: the running patrol's member says the text in its balloon, the
# second start ends with 0 and shows no box.
if char:
    # A left press on the member toggles the balloon with its greeting.
    def press_member():
        time.sleep(0.8)  # never two presses taken for a double click
        x, y, w, h = geometry(char)
        run("xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "1", "mousemove", "900", "700")

    def balloon_now(up, timeout=5):
        end = time.time() + timeout
        while time.time() < end and bool(windows("^ふきだし$")) != up:
            time.sleep(0.2)
        return bool(windows("^ふきだし$")) == up

    for _ in range(3):  # a loaded machine may miss a press
        if balloon_now(False, 1):
            break
        press_member()
    for _ in range(3):
        press_member()
        if balloon_now(True):
            break
    balloon = wait_window("^ふきだし$", 1)
    check(balloon is not None, "a press on the member shows the greeting")
    greeting = balloon_pixels(balloon) if balloon else []
    check(greeting.count((0, 0, 0)) > 50, "the greeting's text shows in the balloon")
    for _ in range(3):
        press_member()
        if balloon_now(False):
            break
    check(not windows("^ふきだし$"), "a press closes the balloon again")
    # The keyboard stays with the program in front (here the X window under the desktop pattern).
    desk = windows("^e2e desktop$")
    if desk:
        run("xdotool", "windowfocus", "--sync", str(desk[0]))
    focus = run("xdotool", "getwindowfocus").stdout.strip()
    rc = exit_code(start("/say", SAID))
    check(rc == 0, f"/say ends with 0 ({rc})")
    balloon = wait_window("^ふきだし$", 10)
    check(balloon is not None, "the member says the line from /say")
    said = balloon_pixels(balloon) if balloon else None
    check(said == greeting, "the balloon shows the text exactly as the same text looks as the greeting")
    run("import", "-window", "root", os.path.join(BUILD, "e2e_startup_say.png"))
    time.sleep(1)
    now = run("xdotool", "getwindowfocus").stdout.strip()
    check(bool(desk) and now == focus, f"the keyboard stays where it was ({focus} before, {now} after)")
    check(not windows("^Kesomaru$"), "/say shows no box")
    check(p.poll() is None, "the first instance keeps running after /say")

# /quit: the running patrol ends with every setting saved (a value changed behind its back
# is written again), and /quit returns once it has ended, with 0.
reg_set("", "CharaTop", "0")
rc = exit_code(start("/quit"))
check(rc == 0, f"/quit ends with 0 ({rc})")
try:
    p.wait(5)
except subprocess.TimeoutExpired:
    pass
check(p.poll() is not None, "the first instance has ended when /quit returns")
check(reg_get("", "CharaTop") == "1500", f"the settings were saved at the end ({reg_get('', 'CharaTop')})")
check(not windows("^Kesomaru$"), "/quit shows no box")
stop(p)

# Started from a folder whose name ends in 表 (its second byte, in code page 932, is a
# backslash's): the help file, member 6's default icons and the plug-ins are found in that
# folder. The program's own lookup of a system library (shcore.dll) takes the system
# directory's even with a file of that name beside the program, and the search for
# libraries is narrowed first thing. Wine reports what it loaded (+loaddll) and the one call
# traced (+relay, limited to SetDefaultDllDirectories).
import shutil
FOLDER = "一覧表"
folder = os.path.join(os.environ["WINEPREFIX"], "drive_c", FOLDER)
shutil.rmtree(folder, ignore_errors=True)
os.makedirs(folder)
for name in ("TOVURI95.EXE", "TOVURI95.HLP", "TOVURI01.ICO", "TOVURI02.ICO", "IFJPEG.SPI", "IFGIF.SPI"):
    shutil.copy(os.path.join(BUILD, name), folder)
fixtures = os.path.join(BUILD, "e2e_fixtures")
shutil.copy(os.path.join(fixtures, "shcore.dll"), folder)
relay_key = r"HKCU\Software\Wine\Debug"
run(WINE, "reg", "add", relay_key, "/v", "RelayInclude", "/d",
    "kernel32.SetDefaultDllDirectories;kernelbase.SetDefaultDllDirectories", "/f")
reg_reset()
with open(LOG, "a") as log:
    log.write(f"--- start C:\\{FOLDER}\\TOVURI95.EXE (+loaddll, relay of SetDefaultDllDirectories)\n")
log_start = os.path.getsize(LOG)
traced = dict(os.environ, WINEDEBUG="+loaddll,+relay")
p = subprocess.Popen([WINE, os.path.join(folder, "TOVURI95.EXE")], cwd=os.path.join(os.environ["WINEPREFIX"], "drive_c"),
                     env=traced, stdout=open(LOG, "a"), stderr=subprocess.STDOUT)
started.append(p)
check(wait_window(re.escape(CHARACTER), 60) is not None, f"the program starts from C:\\{FOLDER}")
helpwin = wait_window("^Kesomaru ヘルプ", 20)
check(helpwin is not None, f"the help contents open at the first start from C:\\{FOLDER}")
# The viewer names the topic it shows in its caption; a file it cannot find leaves the bare
# caption and says so in the window.
time.sleep(1)
caption = run("xdotool", "getwindowname", str(helpwin)).stdout.strip() if helpwin else ""
check(caption.startswith("Kesomaru ヘルプ - "), f"the help file is found in C:\\{FOLDER} (the help window is {caption!r})")
values = reg_get_all()
want = [f"C:\\{FOLDER}\\TOVURI01.ICO", f"C:\\{FOLDER}\\TOVURI02.ICO"]
got = [values.get(("Profile", "ProfileNewIcons0")), values.get(("Profile", "ProfileNewIcons1"))]
check(got == want, f"member 6's default icons are looked for in C:\\{FOLDER} ({got})")
stop(p)
run(WINE, "reg", "delete", relay_key, "/v", "RelayInclude", "/f")
with open(LOG, encoding="utf-8", errors="replace") as log:
    log.seek(log_start)
    trace = log.read()
# Wine writes the path's other characters as their code points: 表 is \8868.
in_folder = r'Loaded L"C:\\\\\\4e00\\89a7\\8868\\\\'
# Only what the program's own process loaded (Wine's other processes load libraries too).
me = re.search(r"^(\w+):trace:loaddll:\w+ " + in_folder + r'TOVURI95\.EXE"', trace, re.M | re.I)
mine = "\n".join(line for line in trace.splitlines() if me and line.startswith(me.group(1) + ":"))
for plugin in ("IFJPEG.SPI", "IFGIF.SPI"):
    check(re.search(in_folder + re.escape(plugin) + '"', mine, re.I) is not None,
          f"the plug-in {plugin} is loaded from C:\\{FOLDER}")
check(re.search(r'Loaded L"C:\\\\windows\\\\system32\\\\shcore\.dll" at \S+ builtin', mine, re.I) is not None,
      f"the program's shcore.dll is the system directory's, not the one beside it in C:\\{FOLDER}")
calls = re.findall(r"Call (?:KERNEL32|KERNELBASE)\.SetDefaultDllDirectories\(([0-9a-fA-F]+)\)", mine, re.I)
check(bool(calls) and all(int(c, 16) == 0x800 | 0x200 for c in calls),
      f"SetDefaultDllDirectories(system32 | application dir) is called at start ({calls})")
shutil.rmtree(folder, ignore_errors=True)

finish()
