"""The member on a desktop with a window manager and a compositor (openbox, and picom with
its render backend), Wine managing its windows as on a Linux desktop: over a window that
changes colour, the member's see-through pixels show the colour behind it now and its drawn
pixels show the member, standing and walking, and the balloon's corners likewise. Runs on a
display and in a prefix of its own; fails when the window manager or the compositor does not
come up."""
import ctypes
import os
import re
import subprocess
import time

from private_prefix import private_prefix

PREFIX = private_prefix("wineprefix-desktop")


def free_display():
    n = 171
    while os.path.exists(f"/tmp/.X11-unix/X{n}") or os.path.exists(f"/tmp/.X{n}-lock"):
        n += 1
    return n


_n = free_display()
_xvfb = subprocess.Popen(["Xvfb", f":{_n}", "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
os.environ["DISPLAY"] = f":{_n}"
for _ in range(50):
    if os.path.exists(f"/tmp/.X11-unix/X{_n}"):
        break
    time.sleep(0.1)

from harness import *  # noqa: E402  (after the prefix and the display are chosen)

helpers = [_xvfb]


def end_helpers():
    for h in reversed(helpers):
        if h.poll() is None:
            h.kill()
            h.wait(5)


atexit.register(end_helpers)


class X:
    """The display read straight from the server: pixels, and who owns a selection."""

    def __init__(self):
        x = ctypes.CDLL("libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XGetSelectionOwner.restype = ctypes.c_ulong
        x.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x.XGetImage.restype = ctypes.c_void_p
        x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x.XGetPixel.restype = ctypes.c_ulong
        x.XDestroyImage = None
        self.x = x
        self.display = x.XOpenDisplay(None)
        self.root = x.XDefaultRootWindow(self.display)

    def owned(self, selection):
        return self.x.XGetSelectionOwner(self.display, self.x.XInternAtom(self.display, selection, 0)) != 0

    def grab(self, left, top, w, h):
        """The pixels of a rectangle of the screen as (r, g, b) rows."""
        class XImage(ctypes.Structure):
            _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                        ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                        ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                        ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                        ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int)]
        left, top = max(0, left), max(0, top)
        w, h = min(w, SCREEN_W - left), min(h, SCREEN_H - top)
        p = self.x.XGetImage(self.display, self.root, left, top, w, h, 0xFFFFFFFF, 2)  # ZPixmap
        if not p:
            return None
        image = ctypes.cast(p, ctypes.POINTER(XImage)).contents
        raw = ctypes.string_at(image.data, image.bytes_per_line * h)
        stride = image.bytes_per_line
        rows = [[(raw[y * stride + 4 * x + 2], raw[y * stride + 4 * x + 1], raw[y * stride + 4 * x])
                 for x in range(w)] for y in range(h)]
        self.x.XFree(ctypes.cast(image.data, ctypes.c_void_p))
        self.x.XFree(ctypes.c_void_p(p))
        return left, top, rows


def wait_for(test, timeout):
    end = time.time() + timeout
    while time.time() < end:
        if test():
            return True
        time.sleep(0.2)
    return False


screen = X()
wm = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
helpers.append(wm)
check(wait_for(lambda: screen.owned(b"WM_S0"), 15), "the window manager (openbox) runs")
comp = subprocess.Popen(["picom", "--backend", "xrender", "--no-fading-openclose", "--no-vsync"],
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
helpers.append(comp)
check(wait_for(lambda: screen.owned(b"_NET_WM_CM_S0"), 15), "the compositor (picom, render backend) runs")
if failures:
    finish()

run(WINE, "reg", "add", r"HKCU\Software\Wine\X11 Driver", "/v", "Managed", "/d", "Y", "/f")
run(os.environ.get("WINESERVER", "wineserver"), "-w")

frames = [icon("02_cat_walk1.txt"), icon("03_cat_walk2.txt")]
first_start_then_stop()
reg_set("Control", "OpeningTitle", "1")
reg_set("Control", "RandomMessage", "0")
reg_set("Control", "AutoRerunTime", "0")
reg_set("Menu", "TopWindowCheck", "-1")
reg_set_text("Profile", {"Profile1Message": "ニャ"})  # shorter than the narrowest balloon

# Behind everything: a window that takes the next colour every 0.5 s, over all the rows the
# member walks on (not the whole screen: that would be a full-screen program).
q, back = start_colour_window(0, 0, SCREEN_W, SCREEN_H - 28, 500)
check(back is not None, "the changing window comes up")
bx0, by0, bw0, bh0 = geometry(back) if back else (0, 0, 0, 0)
REF = (bx0 + bw0 - 40, by0 + bh0 - 10)  # a pixel of the changing window away from every row


def now_colour():
    got = screen.grab(REF[0], REF[1], 1, 1)
    return got[2][0][0] if got else None


def sample(win, label, stats, shape, covered=()):
    """One look at a window's cell: False when the colour changed during the look or the
    window moved. shape(x, y) -> 'clear', a colour, or None (not compared). Pixels where
    another window (Wine's own tray window, say) lies are not compared: what shows through
    there is that window, not the changing one."""
    before = now_colour()
    x, y, w, h = geometry(win)
    got = screen.grab(x, y, w, h)
    if now_colour() != before or geometry(win)[:2] != (x, y) or got is None:
        return False
    left, top, rows = got
    stale = missing = seen_clear = 0
    for py, row in enumerate(rows):
        for px, colour in enumerate(row):
            if any(l <= left + px < r and t <= top + py < b for l, t, r, b in covered):
                continue
            want = shape(left + px - x, top + py - y)
            if want == "clear":
                seen_clear += 1
                stale += colour != before
            elif want is not None:
                missing += colour != want
    stats["looks"] += 1
    stats["stale"] += stale > 0
    stats["blind"] += seen_clear == 0
    stats["missing"] += missing > 0
    if (stale or missing) and not stats.get("shown"):
        stats["shown"] = True
        print(f"     {label}: {stale} see-through pixels not {before}, {missing} drawn pixels wrong", flush=True)
    return True


def member_shape(x, y):
    cells = [f[(x, y)] for f in frames] if (x, y) in frames[0] else [None]
    if all(c is None for c in cells):
        return "clear"
    return cells[0] if all(c == cells[0] for c in cells) else None


def looks(win, label, shape, count=12):
    stats = {"looks": 0, "stale": 0, "missing": 0, "blind": 0}
    covered = covered_by_others({win, back})
    end = time.time() + 30
    while stats["looks"] < count and time.time() < end:
        sample(win, label, stats, shape, covered)
        time.sleep(0.17)
    check(stats["looks"] == count and stats["stale"] == 0 and stats["missing"] == 0 and stats["blind"] == 0,
          f"{label}: the colour behind shows through and the drawn pixels are right "
          f"({stats['stale']} stale, {stats['missing']} without them, {stats['blind']} with no see-through "
          f"pixel to compare, in {stats['looks']} looks)")


def save_shot(name):
    path = os.path.join(BUILD, f"e2e_desktop_{name}.png")
    run("import", "-window", "root", path)


if back:
    # Standing, at 200, 200 pixels.
    reg_set("Menu", "StopCheck", "-1")
    reg_set("", "CharaLeft", "3000")
    reg_set("", "CharaTop", "3000")
    p = start()
    char = wait_window(re.escape(CHARACTER))
    check(char is not None, "the member comes up over the changing window")
    if char:
        time.sleep(2)
        looks(char, "standing", member_shape)
        save_shot("standing")
        # The balloon over the active changing window: a click on the member's middle.
        cx, cy, cw, ch = geometry(char)
        run("xdotool", "mousemove", str(cx + cw // 2), str(cy + ch // 2), "click", "1")
        balloon = wait_window("^ふきだし$", 10)
        check(balloon is not None, "a click on the member opens the balloon")
        if balloon:
            time.sleep(1)
            _, _, bw, bh = geometry(balloon)
            corners = {(0, 0), (bw - 1, 0), (0, bh - 1), (bw - 1, bh - 1)}
            looks(balloon, "the balloon's corners and body",
                  lambda x, y: "clear" if (x, y) in corners else (255, 255, 255) if (x, y) == (bw // 2, 20) else None)
            save_shot("balloon")
    stop(p)

    # Walking.
    reg_set("Menu", "StopCheck", "0")
    p = start()
    char = wait_window(re.escape(CHARACTER))
    if char:
        time.sleep(2)
        looks(char, "walking", member_shape)
        save_shot("walking")
    stop(p)
q.kill()
finish()
