"""Starts TOVURI95.EXE under Wine on the virtual display and looks at it from outside:
windows through xdotool, pixels through screenshots, settings through `wine reg`."""
import atexit
import os
import re
import subprocess
import sys
import time

BUILD = os.environ["KESOMARU_BUILD"]
TOP = os.environ["KESOMARU_TOP"]
sys.path.insert(0, os.path.join(TOP, "tools", "icongen"))
from icongen import load_colours  # noqa: E402  (the icons' own reader)
WINE = os.environ.get("WINE", "wine")
EXE = os.path.join(BUILD, "TOVURI95.EXE")
KEY = r"HKCU\Software\mizel\Kesomaru"
CHARACTER = "ｹｿﾏﾙ 巡回中!"
SCREEN_W, SCREEN_H = 1024, 768  # the virtual display scripts/lib.sh starts

failures = []
started = []  # every program this script started, to tell whether it is still running
LOG = os.path.join(BUILD, os.path.splitext(os.path.basename(sys.argv[0]))[0] + ".wine.log")
open(LOG, "w").close()



def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        failures.append(what)
        names = [run("xdotool", "getwindowname", str(w)).stdout.strip() for w in windows(".")]
        print("     windows on screen:", names, flush=True)
        states = ["running" if q.poll() is None else f"ended ({q.returncode})" for q in started]
        print("     programs started:", states, "- what Wine printed is in", LOG, flush=True)


def finish():
    if failures:
        print(f"{len(failures)} check(s) failed")
        with open(LOG, errors="replace") as log:
            tail = log.read().splitlines()[-40:]
        print("what Wine printed (the last lines of " + LOG + "):", *("  " + line for line in tail), sep="\n")
        sys.exit(1)
    print("all checks passed")


def run(*args, **kw):
    return subprocess.run(args, capture_output=True, text=True, **kw)


def reg_reset():
    run(WINE, "reg", "delete", r"HKCU\Software\mizel", "/f")


def reg_set(section, name, value):
    key = KEY + ("\\" + section if section else "")
    run(WINE, "reg", "add", key, "/v", name, "/d", value, "/f")


def reg_get(section, name):
    key = KEY + ("\\" + section if section else "")
    out = run(WINE, "reg", "query", key, "/v", name).stdout
    m = re.search(re.escape(name) + r"\s+REG_SZ\s*(.*)", out)
    return m.group(1).strip() if m else None


# --- any key of the current user, for values outside the program's own key ---------

def reg_query_value(key, name):
    """A text value of any key (r"HKCU\\..."), as `wine reg query` shows it; None when absent."""
    out = run(WINE, "reg", "query", key, "/v", name).stdout
    m = re.search(r"^\s*" + re.escape(name) + r"\s+REG_(?:EXPAND_)?SZ\s*(.*?)\s*$", out, re.M)
    return m.group(1) if m else None


def reg_delete_value(key, name):
    run(WINE, "reg", "delete", key, "/v", name, "/f")

# ---------------------------------------------------------------------------------


def _winpath(path):
    return run(WINE, "winepath", "-w", path).stdout.strip()


def reg_set_text(section, values):
    """Stores text values exactly, any characters (through a .reg file in UTF-16: the
    command line and the console would pass them through code pages)."""
    key = "HKEY_CURRENT_USER\\Software\\mizel\\Kesomaru" + ("\\" + section if section else "")
    lines = ["Windows Registry Editor Version 5.00", "", f"[{key}]"]
    for name, value in values.items():
        lines.append('"%s"="%s"' % (name, value.replace("\\", "\\\\").replace('"', '\\"')))
    path = os.path.join(BUILD, "e2e_values.reg")
    with open(path, "w", encoding="utf-16") as f:
        f.write("\r\n".join(lines) + "\r\n")
    run(WINE, "regedit", "/S", _winpath(path))


def reg_get_all():
    """Every value of the program's settings, exactly as stored: {(section, name): text}."""
    path = os.path.join(BUILD, "e2e_export.reg")
    if os.path.exists(path):
        os.unlink(path)
    run(WINE, "regedit", "/E", _winpath(path), r"HKEY_CURRENT_USER\Software\mizel\Kesomaru")
    if not os.path.exists(path):
        return {}
    values, section = {}, None
    unescape = lambda t: re.sub(r"\\(.)", r"\1", t)
    for line in open(path, "rb").read().decode("utf-16").splitlines():
        head = re.match(r"^\[HKEY_CURRENT_USER\\Software\\mizel\\Kesomaru\\?(.*)\]$", line)
        if head:
            section = head.group(1)
            continue
        m = re.match(r'^"((?:[^"\\]|\\.)*)"="((?:[^"\\]|\\.)*)"\s*$', line)
        if m and section is not None:
            values[(section, unescape(m.group(1)))] = unescape(m.group(2))
    return values


def start(*args):
    log = open(LOG, "a")
    log.write(f"--- start {' '.join(args)} at {time.strftime('%H:%M:%S')}\n")
    log.flush()
    p = subprocess.Popen([WINE, EXE, *args], stdout=log, stderr=log)
    started.append(p)
    return p


def stop(proc):
    if proc.poll() is None:
        proc.kill()
        proc.wait(10)
    # Wait until the windows are gone, so the next start is not taken for a second instance.
    end = time.time() + 10
    while time.time() < end and (windows(re.escape(CHARACTER)) or windows("^Kesomaru ヘルプ")):
        time.sleep(0.2)
    time.sleep(1)


def expect_exit(proc, what, timeout=15):
    try:
        proc.wait(timeout)
        check(True, what)
    except subprocess.TimeoutExpired:
        check(False, what)
        stop(proc)


def windows(name_regex):
    out = run("xdotool", "search", "--onlyvisible", "--name", name_regex).stdout
    return [int(w) for w in out.split()]


def wait_window(name_regex, timeout=20):
    end = time.time() + timeout
    while time.time() < end:
        found = windows(name_regex)
        if found:
            return found[0]
        time.sleep(0.2)
    return None


def geometry(win):
    out = run("xdotool", "getwindowgeometry", "--shell", str(win)).stdout
    vals = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return int(vals["X"]), int(vals["Y"]), int(vals["WIDTH"]), int(vals["HEIGHT"])


def press(win, key):
    """A key for a window that stays. (Sent to a window that closes on the press, the
    release goes to a window that is gone and Wine takes the key as still held.)"""
    run("xdotool", "key", "--window", str(win), key)


def click_ok(box, buttons=1):
    """Presses the OK button of a message box with the pointer: the middle one of one
    button, the left one of OK and Cancel (Wine lays them out centred, 90 pixels apart)."""
    x, y, w, h = geometry(box)
    ok_x = x + w // 2 - (45 if buttons == 2 else 0)
    # Raised first: a window that came up after the box (the first start's help) may cover it.
    run("xdotool", "windowraise", str(box))
    run("xdotool", "mousemove", str(ok_x), str(y + h - 23), "click", "1")


def pop_tray_menu():
    """Pops the menu up with a left click on the badge in Wine's tray: the menu's window, or
    None when none came. The menu is the new window that is tall and narrow (a balloon or
    the member's helper window coming up at the same moment is neither). A loaded machine
    may take seconds to show it, so the click is made once more only when nothing came in
    that time: a second click while a late menu is coming would close it again."""
    tray = wait_window("^Wine System Tray$", 5)
    if tray is None:
        return None
    tx, ty, _, _ = geometry(tray)
    for _ in range(2):
        before = set(run("xdotool", "search", "--onlyvisible", "--classname", ".").stdout.split())
        run("xdotool", "mousemove", str(tx + 13), str(ty + 31), "click", "1")
        deadline = time.time() + 6
        while time.time() < deadline:
            time.sleep(0.5)
            new = set(run("xdotool", "search", "--onlyvisible", "--classname", ".").stdout.split()) - before
            menus = []
            for w in new:
                try:
                    _, _, mw, mh = geometry(int(w))
                except (KeyError, ValueError):
                    continue  # gone meanwhile
                if mh >= 200 and mw < 400:
                    menus.append(int(w))
            if len(menus) == 1:
                time.sleep(0.3)  # let it finish drawing before it is clicked
                return menus[0]
    return None


def choose_from_tray_menu(row_y):
    """Picks the tray menu's entry at row_y pixels below the menu's top, with the pointer.
    False when no menu came."""
    menu = pop_tray_menu()
    if menu is None:
        return False
    mx, my, _, _ = geometry(menu)
    run("xdotool", "mousemove", str(mx + 40), str(my + row_y), "click", "1")
    time.sleep(1)
    return True


def click_twips(win, x, y, button=1, frame=(3, 22)):
    """Clicks a point of a dialog given in twips from its client area's top left corner
    (96 dpi: 15 twips a pixel). frame: the dialog frame's left border and top border with
    the caption, as Wine draws them for a fixed dialog border."""
    wx, wy, _, _ = geometry(win)
    run("xdotool", "mousemove", str(wx + frame[0] + round(x / 15)), str(wy + frame[1] + round(y / 15)),
        "click", str(button))


class Shot:
    def __init__(self):
        data = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], capture_output=True).stdout
        # P6 header: magic, width, height, maxval, then RGB bytes.
        parts = data.split(b"\n", 3)
        self.w, self.h = map(int, parts[1].split())
        self.px = parts[3]

    def pixel(self, x, y):
        i = (y * self.w + x) * 3
        return tuple(self.px[i:i + 3])


def pattern_colour(x, y):
    """The desktop test pattern: every pixel differs from its neighbours."""
    return ((x * 37 + y * 11) % 256, (y * 29 + x * 3) % 256, (x * y + 7 * x + 5 * y) % 256)


_desktop = None


def paint_desktop(w=1024, h=768):
    """Covers the screen with the test pattern in a plain X window of its own, below every
    window the program opens later. (The X root itself is no good: starting Wine's console
    and desktop processes clears it to black at moments of their own.)"""
    global _desktop
    path = os.path.join(BUILD, f"e2e_pattern_{w}x{h}.ppm")
    if not os.path.exists(path):
        with open(path, "wb") as f:
            f.write(b"P6\n%d %d\n255\n" % (w, h))
            f.write(bytes(c for y in range(h) for x in range(w) for c in pattern_colour(x, y)))
    if _desktop is None or _desktop.poll() is not None:
        _desktop = subprocess.Popen(["display", "-geometry", "+0+0", "-borderwidth", "0", "-immutable",
                                     "-title", "e2e desktop", path],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        atexit.register(_desktop.kill)
        wait_window("^e2e desktop$", 10)
        time.sleep(0.5)


def icon(name):
    """An icon source: {(x, y): (r, g, b) or None for transparent}."""
    return load_colours(os.path.join(TOP, "resources", "icons", name))


def covered_by_others(exclude):
    """Rectangles of other visible windows (Wine's own tray window, say)."""
    rects = []
    for w in windows("."):
        if w in exclude or _desktop and w in windows("^e2e desktop$"):
            continue
        try:
            x, y, ww, hh = geometry(w)
        except (KeyError, ValueError):
            continue  # gone between the search and the look
        if ww > 1 and hh > 1:
            rects.append((x, y, x + ww, y + hh))
    return rects


def steady_shot(win):
    """A screenshot taken while the window stood still, with the window's place."""
    for _ in range(10):
        before = geometry(win)
        shot = Shot()
        if geometry(win) == before:
            return shot, before
    return shot, before


def check_character(shot, x0, y0, frames, label, covered=(), scale=1, ground=None):
    """Pixels clear in every frame show the desktop (or ground(x, y), what lies behind there);
    pixels alike in every frame show the icon (at a scale, as a scale x scale block). Pixels
    where another window lies over the desktop are not compared."""
    ground = ground or pattern_colour
    bad_back = bad_icon = 0
    for (x, y), c in frames[0].items():
        others = [f[(x, y)] for f in frames[1:]]
        for sx in range(x0 + x * scale, x0 + (x + 1) * scale):
            for sy in range(y0 + y * scale, y0 + (y + 1) * scale):
                if sx < 0 or sy < 0 or sx >= shot.w or sy >= shot.h:
                    continue
                if any(l <= sx < r and t <= sy < b for l, t, r, b in covered):
                    continue
                got = shot.pixel(sx, sy)
                if c is None and all(o is None for o in others):
                    bad_back += got != ground(sx, sy)
                elif c is not None and all(o == c for o in others):
                    bad_icon += got != c
    check(bad_back == 0, f"{label}: the desktop shows around the icon ({bad_back} pixels differ)")
    check(bad_icon == 0, f"{label}: the icon shows inside its mask ({bad_icon} pixels differ)")


COLOURS = [(20, 200, 60), (200, 40, 220), (30, 90, 250), (250, 180, 20)]  # colour_window's, in turn


def start_colour_window(x, y, w, h, period_ms=0):
    """A plain window of another program at x, y, w x h, brought to the front, in one of
    COLOURS at a time (the next every period_ms; 0: the first only): (process, window)."""
    exe = os.path.join(BUILD, "e2e_fixtures", "colour_window.exe")
    log = open(LOG, "a")
    q = subprocess.Popen([WINE, exe, str(x), str(y), str(w), str(h), str(period_ms)], stdout=log, stderr=log)
    started.append(q)
    return q, wait_window("^e2e colour$", 10)


def first_start_then_stop():
    """Runs a first start so that a complete set of settings is stored, then ends it."""
    reg_reset()
    p = start()
    wait_window(re.escape(CHARACTER))
    # The help contents open once the first start has stored everything.
    wait_window("^Kesomaru ヘルプ", 10)
    time.sleep(1)
    stop(p)
    check(reg_get("Launcher", "LauncherWidth") == "2500", "the first start stored a complete set")
