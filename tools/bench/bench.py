"""Measures the running program under Wine on a virtual display: CPU time of the program
and of the Wine server in the steady part of a run, peak working set, and the time from
start to the first frame on screen (with one pointer movement over Wine's tray after it);
beside it the same for a minimal walking loop. Then how fast the member answers the
pointer: a press to the balloon drawn on the screen, and a click on the tray badge to the
menu on the screen."""
import ctypes
import os
import re
import statistics
import subprocess
import sys
import time

WINE = os.environ["WINE"]
BUILD = os.environ["KESOMARU_BUILD"]
EXE = os.path.join(BUILD, "TOVURI95.EXE")
# The loops and the colour window are the bench's own: built beside the program in build/
# even when BENCH_BUILD names a saved build of the program.
TOOLS = os.environ.get("BENCH_TOOLS", BUILD)
LOOP = os.path.join(TOOLS, "minimal_loop.exe")
SHAPED = os.path.join(TOOLS, "shaped_loop.exe")
COLOUR = os.path.join(TOOLS, "colour_window.exe")
RUN, WARM = 30.0, 5.0
STARTS = 5  # cold starts per program for the first-frame figure
KEY = r"HKCU\Software\mizel\Kesomaru"
TOP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(TOP, "tools", "icongen"))
from icongen import load_colours  # noqa: E402  (the icons' own reader)


def reg(section, name, value):
    subprocess.run([WINE, "reg", "add", KEY + ("\\" + section if section else ""), "/v", name, "/d", value, "/f"],
                   capture_output=True)


def cpu_seconds(pid):
    # The scheduler's own count of time on a CPU, in nanoseconds, summed over the threads:
    # exact, where the user and system times of /proc/<pid>/stat are sampled at the clock
    # tick and too coarse for a program that runs a few hundred microseconds at a time.
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            total += int(open(f"/proc/{pid}/task/{task}/schedstat").read().split()[0])
        except OSError:
            pass  # the thread has just ended
    return total / 1e9


def status(pid, key):
    m = re.search(rf"^{key}:\s+(\d+) kB", open(f"/proc/{pid}/status").read(), re.M)
    return int(m.group(1)) / 1024 if m else 0.0


def wineserver_pid():
    prefix = os.environ["WINEPREFIX"]
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            if "wineserver" in open(f"/proc/{pid}/cmdline").read():
                env = open(f"/proc/{pid}/environ", "rb").read().split(b"\0")
                if f"WINEPREFIX={prefix}".encode() in env:
                    return int(pid)
        except OSError:
            pass
    return None


def visible(name):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name], capture_output=True, text=True)
    return out.stdout.split()


def prefix_processes():
    """Processes of this Wine prefix still alive (the server and every Windows program)."""
    mark = f"WINEPREFIX={os.environ['WINEPREFIX']}".encode()
    found = []
    for pid in os.listdir("/proc"):
        if not pid.isdigit() or int(pid) == os.getpid():
            continue
        try:
            if "/wine" in os.readlink(f"/proc/{pid}/exe") and \
                    mark in open(f"/proc/{pid}/environ", "rb").read().split(b"\0"):
                found.append(int(pid))
        except OSError:
            pass
    return found


def fresh_session():
    # Each run starts cold, Wine's own start included, with nothing left of the run before:
    # every process of the prefix gone, then a moment for the system to settle.
    subprocess.run([os.environ.get("WINESERVER", "wineserver"), "-k"], capture_output=True)
    end = time.monotonic() + 10
    while prefix_processes() and time.monotonic() < end:
        time.sleep(0.1)
    time.sleep(2)


def start_and_wait(args, window):
    """Starts the program in a cold session; gives the process and the seconds until its
    window is on the screen (None if it never came)."""
    fresh_session()
    t0 = time.monotonic()
    proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    while time.monotonic() - t0 < 20:
        if visible(window):
            return proc, t0, time.monotonic() - t0
        time.sleep(0.02)
    return proc, t0, None


def first_frames(label, args, window):
    times = []
    for _ in range(STARTS):
        proc, _, first = start_and_wait(args, window)
        times.append(first)
        proc.kill()
        proc.wait()
    seen = sorted(t for t in times if t is not None)
    missed = len(times) - len(seen)
    text = (f"median {statistics.median(seen):.2f} s, {seen[0]:.2f} to {seen[-1]:.2f} s" if seen else "never seen")
    print(f"{label:38s} first frame {text} over {len(times)} cold starts"
          + (f", {missed} not seen within 20 s" if missed else ""), flush=True)


def touch():
    """One pointer movement over a window of Wine's own (its tray), and back: until the
    first input it sees, Wine answers 0 for the time of the last input, where any desktop
    in use has one; a program's idle watch would then fall back to asking every key."""
    tray = visible("^Wine System Tray$")
    if not tray:
        return
    x, y, w, h = geometry(tray[0])
    where = subprocess.run(["xdotool", "getmouselocation", "--shell"], capture_output=True, text=True).stdout
    vals = dict(line.split("=", 1) for line in where.split() if "=" in line)
    subprocess.run(["xdotool", "mousemove", str(x + w // 2), str(y + h // 2)], capture_output=True)
    time.sleep(0.3)
    subprocess.run(["xdotool", "mousemove", vals.get("X", "512"), vals.get("Y", "384")], capture_output=True)


class MoveCount:
    """How often a window moved to a new place, counted from the X server's own notices (a
    thread reads them): on a loaded machine a 10 ms timer fires less often, and the CPU a
    walker takes follows the steps it was given."""

    def __init__(self, window):
        x = ctypes.CDLL("libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        x.XPending.argtypes = [ctypes.c_void_p]
        x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        x.XFlush.argtypes = [ctypes.c_void_p]
        self.x, self.window = x, window
        self.display = x.XOpenDisplay(None)
        x.XSelectInput(self.display, window, 1 << 17)  # StructureNotifyMask
        x.XFlush(self.display)
        self.moves, self.counting, self.done = 0, False, False
        import threading
        self.thread = threading.Thread(target=self._run, daemon=True)
        self.thread.start()

    def _run(self):
        event = (ctypes.c_long * 24)()
        ints = ctypes.cast(event, ctypes.POINTER(ctypes.c_int))
        last = None
        while not self.done:
            if not self.x.XPending(self.display):
                time.sleep(0.005)
                continue
            self.x.XNextEvent(self.display, event)
            if ints[0] == 22:  # ConfigureNotify: counted only when the place changed
                place = (ints[12], ints[13])
                if place != last and self.counting:
                    self.moves += 1
                last = place


def measure(label, args, window):
    proc, t0, first = start_and_wait(args, window)
    touch()
    found = visible(window)
    moves = MoveCount(int(found[0])) if found else None
    while time.monotonic() - t0 < WARM:
        time.sleep(0.05)
    server = wineserver_pid()
    c0, s0, w0 = cpu_seconds(proc.pid), cpu_seconds(server), status(proc.pid, "VmRSS")
    if moves:
        moves.counting = True
    t1 = time.monotonic()
    while time.monotonic() - t0 < RUN:
        time.sleep(0.1)
    span = time.monotonic() - t1
    c1, s1, w1 = cpu_seconds(proc.pid), cpu_seconds(server), status(proc.pid, "VmRSS")
    steps = moves.moves if moves else 0
    if moves:
        moves.counting, moves.done = False, True
    peak = status(proc.pid, "VmHWM")
    proc.kill()
    proc.wait()
    time.sleep(1)
    first_text = f"{first:.2f} s" if first is not None else "not seen"
    own, server = 100 * (c1 - c0) / span, 100 * (s1 - s0) / span
    per = f"   {steps / span:5.1f} steps/s, {1000 * (c1 - c0) / steps:5.2f} + {1000 * (s1 - s0) / steps:5.2f} ms a step" \
        if steps else ""
    print(f"{label:38s} program {own:5.1f} %   wineserver {server:5.1f} %   "
          f"working set {w0:5.1f} -> {w1:5.1f} MB (peak {peak:5.1f} MB)   first frame {first_text}{per}", flush=True)
    # CPU a step where the window walked, else CPU a second.
    return ((c1 - c0) / steps, (s1 - s0) / steps, True) if steps > 10 else (own, server, False)


class Screen:
    """Pixels of the X screen read straight from the server: a screenshot program would
    take longer to start than what is measured here."""

    class XImage(ctypes.Structure):
        _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                    ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                    ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                    ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                    ("bytes_per_line", ctypes.c_int)]

    def __init__(self):
        self.x = ctypes.CDLL("libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XGetImage.restype = ctypes.POINTER(Screen.XImage)
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                     ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XFree.argtypes = [ctypes.c_void_p]
        self.display = self.x.XOpenDisplay(None)
        self.root = self.x.XDefaultRootWindow(self.display)
        self.xtst = ctypes.CDLL("libXtst.so.6")  # xdotool's own library: there with it
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.x.XFlush.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_ulong]

    def move(self, px, py):
        self.xtst.XTestFakeMotionEvent(self.display, -1, px, py, 0)
        self.x.XFlush(self.display)

    def button(self, down, button=1):
        """Presses or releases a mouse button now (the xdotool program itself takes 100 ms
        and more to start, press, wait and release)."""
        self.xtst.XTestFakeButtonEvent(self.display, button, 1 if down else 0, 0)
        self.x.XFlush(self.display)

    def click(self):
        """A press, its moment, and the release."""
        self.button(True)
        t0 = time.monotonic()
        self.button(False)
        return t0

    def pixel(self, px, py):
        image = self.x.XGetImage(self.display, self.root, px, py, 1, 1, 0xFFFFFFFF, 2)  # ZPixmap
        if not image:
            return None
        b, g, r = image.contents.data[0], image.contents.data[1], image.contents.data[2]
        self.x.XFree(ctypes.cast(image.contents.data, ctypes.c_void_p))
        self.x.XFree(ctypes.cast(image, ctypes.c_void_p))
        return r, g, b


    def rect(self, left, top, w, h):
        """The pixels of a rectangle of the screen, {(x, y): (r, g, b)} in screen places; only
        the part on the screen."""
        left, top = max(0, left), max(0, top)
        w, h = min(w, 1024 - left), min(h, 768 - top)
        if w <= 0 or h <= 0:
            return {}
        image = self.x.XGetImage(self.display, self.root, left, top, w, h, 0xFFFFFFFF, 2)
        if not image:
            return {}
        stride = image.contents.bytes_per_line
        raw = ctypes.string_at(image.contents.data, stride * h)
        self.x.XFree(ctypes.cast(image.contents.data, ctypes.c_void_p))
        self.x.XFree(ctypes.cast(image, ctypes.c_void_p))
        return {(left + x, top + y): (raw[y * stride + 4 * x + 2], raw[y * stride + 4 * x + 1], raw[y * stride + 4 * x])
                for y in range(h) for x in range(w)}


def geometry(window):
    out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], capture_output=True, text=True).stdout
    vals = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return int(vals["X"]), int(vals["Y"]), int(vals["WIDTH"]), int(vals["HEIGHT"])


def wait_until(test, timeout=3.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if test():
            return True
        time.sleep(0.002)
    return False


def answers():
    """The member stands at 200, 200 pixels (stay in place), so the pointer finds it."""
    reg("Menu", "StopCheck", "-1")
    reg("", "CharaTop", "3000")
    reg("", "CharaLeft", "3000")
    reg("Control", "AutoRerunTime", "0")
    reg("", "CharaNo", "1")
    fresh_session()
    proc = subprocess.Popen([WINE, EXE], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    screen = Screen()
    wait_until(lambda: visible("ｹｿﾏﾙ 巡回中!"), 20)
    time.sleep(3)
    # The balloon's white body, under the member's middle, in the body's middle row.
    body = (216, 200 + 32 + 22)
    background = screen.pixel(*body)
    balloon, menu = [], []
    subprocess.run(["xdotool", "mousemove", "216", "216"], capture_output=True)
    for _ in range(20):
        t0 = screen.click()
        if wait_until(lambda: screen.pixel(*body) == (255, 255, 255)):
            balloon.append(time.monotonic() - t0)
        time.sleep(0.6)  # two presses this close would make a double click
        screen.click()  # closes it again
        wait_until(lambda: screen.pixel(*body) == background)
        time.sleep(0.6)
    tray = visible("^Wine System Tray$")
    if tray:
        tx, ty, _, _ = geometry(tray[0])
        bx, by = tx + 13, ty + 31
        subprocess.run(["xdotool", "mousemove", str(bx), str(by)], capture_output=True)
        time.sleep(0.3)
        # The menu opens below and right of the pointer: its first entry's text row turns the menu's grey.
        spot = (bx + 60, by + 12)
        before = screen.pixel(*spot)
        for _ in range(20):
            t0 = screen.click()
            if wait_until(lambda: screen.pixel(*spot) != before):
                menu.append(time.monotonic() - t0)
            time.sleep(0.3)
            # A click beside the menu closes it, as a person does.
            screen.move(900, 700)
            screen.click()
            wait_until(lambda: screen.pixel(*spot) == before)
            screen.move(bx, by)
            time.sleep(0.5)
    peak = status(proc.pid, "VmHWM")
    proc.kill()
    proc.wait()
    reg("Menu", "StopCheck", "0")

    def text(samples):
        if not samples:
            return "never seen"
        return (f"median {1000 * statistics.median(samples):.0f} ms, {1000 * min(samples):.0f} to "
                f"{1000 * max(samples):.0f} ms over {len(samples)} presses")
    print(f"{'press on the member to the balloon':38s} {text(balloon)}", flush=True)
    print(f"{'click on the tray badge to the menu':38s} {text(menu)}   peak working set {peak:5.1f} MB", flush=True)


class WindowWatch:
    """Every window the X server maps, as it happens (a thread reads the root window's
    events, so nothing shown between two looks is missed): how often the balloon came up,
    and how often the alarm's growing member picture did (an untitled window that grows
    past four icons' width, then goes)."""

    def __init__(self):
        x = ctypes.CDLL("libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        x.XPending.argtypes = [ctypes.c_void_p]
        x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long,
                                         ctypes.c_long, ctypes.c_int, ctypes.c_ulong,
                                         ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
                                         ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
                                         ctypes.POINTER(ctypes.c_void_p)]
        x.XFree.argtypes = [ctypes.c_void_p]
        x.XSetErrorHandler.argtypes = [ctypes.c_void_p]
        self.x = x
        # A window gone before its name is read is no reason to end the bench.
        self._handler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
        x.XSetErrorHandler(ctypes.cast(self._handler, ctypes.c_void_p))
        self.display = x.XOpenDisplay(None)
        root = x.XDefaultRootWindow(self.display)
        self.net_wm_name = x.XInternAtom(self.display, b"_NET_WM_NAME", 0)
        x.XSelectInput(self.display, root, 1 << 19)  # SubstructureNotifyMask
        self.balloons = self.alarms = 0
        self.widest = {}  # untitled windows mapped: window -> widest seen
        self.names = {}
        import threading
        threading.Thread(target=self._run, daemon=True).start()

    def _name(self, window):
        kind, fmt = ctypes.c_ulong(), ctypes.c_int()
        items, after, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
        if self.x.XGetWindowProperty(self.display, window, self.net_wm_name, 0, 256, 0, 0, ctypes.byref(kind),
                                     ctypes.byref(fmt), ctypes.byref(items), ctypes.byref(after),
                                     ctypes.byref(data)) != 0 or not data.value:
            return ""
        name = ctypes.string_at(data.value, items.value).decode("utf-8", "replace")
        self.x.XFree(data)
        return name

    def _run(self):
        event = (ctypes.c_long * 24)()
        longs = ctypes.cast(event, ctypes.POINTER(ctypes.c_long))
        ints = ctypes.cast(event, ctypes.POINTER(ctypes.c_int))
        while True:
            if not self.x.XPending(self.display):
                time.sleep(0.01)
                continue
            self.x.XNextEvent(self.display, event)
            kind, window = ints[0], longs[5]
            if kind == 19:  # MapNotify
                name = self.names.get(window)
                if name is None:
                    name = self.names[window] = self._name(window)
                if name == "ふきだし":
                    self.balloons += 1
                elif name == "":
                    self.widest.setdefault(window, 0)
            elif kind == 22 and window in self.widest:  # ConfigureNotify
                self.widest[window] = max(self.widest[window], ints[14])
            elif kind == 17:  # DestroyNotify (the picture is unmapped at each of its steps)
                if self.widest.pop(window, 0) > 4 * 32:
                    self.alarms += 1
                self.names.pop(window, None)


def least_squares_rise(xs, ys):
    """The rise over the whole span of the straight line that fits the samples best."""
    mx, my = statistics.fmean(xs), statistics.fmean(ys)
    sxx = sum((x - mx) ** 2 for x in xs)
    slope = sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sxx if sxx else 0.0
    return slope * (xs[-1] - xs[0])


def upward(xs, ys, tolerance):
    """A series grows when its fitted line rises by more than the tolerance over the run
    and the median of its last third lies above that of its first third: noise around a
    level passes, and so does a single late spike."""
    if len(ys) < 3:
        return False, 0.0
    rise = least_squares_rise(xs, ys)
    third = max(1, len(ys) // 3)
    return rise > tolerance and statistics.median(ys[-third:]) > statistics.median(ys[:third]), rise


COLUMNS = ("working_set_kb", "gdi", "user", "handles")
TOLERANCES = (400, 5, 5, 5)  # KB, objects, objects, handles over the whole run


def sample_problems(row):
    """What is wrong with one sample (working set KB, GDI, USER, handles): procstat prints -1
    for a figure it could not read, and a live program never has a working set or handles
    of 0. A failed sample says nothing about a trend: it is a failure of its own."""
    problems = [f"{name} {value}" for name, value in zip(COLUMNS, row) if value < 0]
    problems += [f"{COLUMNS[i]} 0" for i in (0, 3) if row[i] == 0]
    return problems


def verdict(samples, balloons, alarms, minutes):
    """The soak run's failures from its (minute, row) samples: a failed sample, an upward
    trend after the two-minute warm-up (over the good samples), too few samples to judge,
    a run in which nothing talked or no alarm went off. Prints the trend lines."""
    failed = []
    good = []
    for m, row in samples:
        problems = sample_problems(row)
        if problems:
            failed.append(f"sample at minute {m} failed ({', '.join(problems)})")
        else:
            good.append((m, row))
    steady = [(m, row) for m, row in good if m >= 2]  # the first two minutes warm up
    xs = [m for m, _ in steady]
    for i, name in enumerate(COLUMNS):
        grows, rise = upward(xs, [row[i] for _, row in steady], TOLERANCES[i])
        print(f"  {name:15s} fitted rise {rise:+9.1f} over minutes {xs[0] if xs else '-'} to {xs[-1] if xs else '-'}"
              f" (tolerance {TOLERANCES[i]}): {'GROWS' if grows else 'flat'}", flush=True)
        if grows:
            failed.append(name + " grows")
    if len(steady) < 3:
        failed.append("too short to judge a trend (at least 4 minutes)")
    if balloons == 0:
        failed.append("no balloon came up")
    if minutes >= 2 and alarms == 0:
        failed.append("no alarm went off")
    return failed


def procstat(exe_dir):
    out = subprocess.run([WINE, os.path.join(exe_dir, "procstat.exe"), "TOVURI95.EXE"],
                         capture_output=True, text=True).stdout
    return dict(item.split("=", 1) for item in out.split() if "=" in item)


def soak(minutes):
    """The fastest member walks for the given minutes, talking every 10 seconds, with an
    alarm every minute; once a minute the program's working set, GDI and USER objects and
    handles are sampled. Fails on an upward trend after a two-minute warm-up, on a program
    that died, and on a run in which nothing talked."""
    import shutil
    # A copy of the build, so a rebuild during a long run leaves the running program alone.
    run_dir = os.path.join(BUILD, "soak-run")
    shutil.rmtree(run_dir, ignore_errors=True)
    os.makedirs(run_dir)
    for name in os.listdir(BUILD):
        if name.upper().endswith((".EXE", ".ICO", ".HLP", ".SPI")):
            shutil.copy(os.path.join(BUILD, name), run_dir)
    # The member with the highest walk speed at its fastest pace.
    fastest = max(range(1, 7), key=lambda n: int(reg_query("Profile", f"Profile{n}SpeedMove") or 0))
    reg("", "CharaNo", str(fastest))
    reg("Profile", f"Profile{fastest}SpeedMove", "10")
    reg("Profile", f"Profile{fastest}SpeedSecnd", "1")
    reg("Menu", "StopCheck", "0")
    reg("Control", "ScreenSaver", "1")
    reg("Control", "RandomMessage", "1")
    reg("Control", "RandomMsgTime", "10")
    reg("Alarm", "Alarm01TimerSetType", "3")
    reg("Alarm", "Alarm01SoundCheck", "0")
    fresh_session()
    env = dict(os.environ, KESOMARU_SOAK_ALARM="1")
    proc = subprocess.Popen([WINE, os.path.join(run_dir, "TOVURI95.EXE")], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    watch = WindowWatch()
    if not wait_until(lambda: visible("ｹｿﾏﾙ 巡回中!"), 30):
        print("FAIL: the program's window never came up", flush=True)
        proc.kill()
        return 1
    touch()
    print(f"soak: member {fastest} (speed 10, pace 1) for {minutes} min, a line every 10 s, "
          f"an alarm a minute; sampled once a minute", flush=True)
    columns = COLUMNS
    header = f"{'min':>4} {'working set KB':>15} {'GDI':>6} {'USER':>6} {'handles':>8} {'CPU %':>6} "              f"{'balloons':>9} {'alarms':>7}"
    print(header, flush=True)
    samples, sources = [], None
    t0 = time.monotonic()
    c_prev, t_prev = cpu_seconds(proc.pid), t0
    for minute in range(0, minutes + 1):
        while time.monotonic() < t0 + 60 * minute:
            if proc.poll() is not None:
                break
            time.sleep(0.5)
        if proc.poll() is not None:
            print(f"FAIL: the program ended after {minute} min (exit {proc.returncode})", flush=True)
            return 1
        stat = procstat(run_dir)
        if not stat:
            print("FAIL: procstat found no TOVURI95.EXE", flush=True)
            proc.kill()
            return 1
        now, cpu = time.monotonic(), cpu_seconds(proc.pid)
        load = 100 * (cpu - c_prev) / (now - t_prev) if minute else 0.0
        c_prev, t_prev = cpu, now
        sources = {k: stat.get(k + "_from", "?") for k in ("working_set", "gdi", "user", "handles")}
        row = [int(stat[c]) for c in columns]
        samples.append((minute, row))
        print(f"{minute:4d} {row[0]:15d} {row[1]:6d} {row[2]:6d} {row[3]:8d} {load:6.1f} "
              f"{watch.balloons:9d} {watch.alarms:7d}", flush=True)
    proc.kill()
    proc.wait()
    print("figures from: " + ", ".join(f"{k} {v}" for k, v in sources.items())
          + " (system = the system's own answer; table = the live entries of the process's GDI handle table; "
            "windows = the windows it owns; list = the system's process list)", flush=True)
    failed = verdict(samples, watch.balloons, watch.alarms, minutes)
    print(f"balloons shown {watch.balloons}, alarms {watch.alarms}", flush=True)
    print("FAIL: " + "; ".join(failed) if failed else "PASS", flush=True)
    return 1 if failed else 0


def reg_query(section, name):
    out = subprocess.run([WINE, "reg", "query", KEY + ("\\" + section if section else ""), "/v", name],
                         capture_output=True, text=True).stdout
    m = re.search(re.escape(name) + r"\s+REG_SZ\s*(\S*)", out)
    return m.group(1) if m else None


def icon_cells(name):
    """An icon source of the project: {(x, y): (r, g, b) or None for a clear pixel}."""
    return load_colours(os.path.join(TOP, "resources", "icons", name))


def seethrough(samples=30):
    """Stale and missing see-through samples: a plain window behind the member takes the next
    colour every 0.4 s; 0.35 s after each change the member's cell is read. A sample is stale
    when a pixel the member never draws shows anything but the window's colour of the moment,
    and without the member when a pixel it always draws does not show the member. The same
    with the balloon up while the window behind is the active one, for the balloon's corners
    (outside its outline) and the member's cell."""
    frames = [icon_cells("02_cat_walk1.txt"), icon_cells("03_cat_walk2.txt")]
    clear = [p for p, c in frames[0].items() if c is None and frames[1][p] is None]
    drawn = {p: c for p, c in frames[0].items() if c is not None and frames[1][p] == c}
    reg("", "CharaNo", "1")
    reg("Control", "AutoRerunTime", "0")
    reg("", "CharaLeft", "3000")  # 200, 200 pixels when standing
    reg("", "CharaTop", "3000")
    # Always on top: a click that makes the window behind active brings it to the front, and
    # a member that is not always on top is then rightly under it.
    reg("Menu", "TopWindowCheck", "-1")
    ref = (1000, 730)  # a pixel of the window behind, away from every row and the balloon

    def wait_change(screen, last):
        end = time.monotonic() + 3
        while time.monotonic() < end:
            now = screen.pixel(*ref)
            if now != last:
                return now
            time.sleep(0.005)
        return None

    def run(label, standing, balloon):
        reg("Menu", "StopCheck", "-1" if standing else "0")
        fresh_session()
        back = subprocess.Popen([WINE, COLOUR, "0", "0", "1024", "740", "400"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until(lambda: visible("^e2e colour$"), 20)
        proc = subprocess.Popen([WINE, EXE], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        screen = Screen()
        wait_until(lambda: visible("ｹｿﾏﾙ 巡回中!"), 20)
        char = visible("ｹｿﾏﾙ 巡回中!")[0]
        time.sleep(3)
        corners = []
        if balloon:
            x, y, w, h = geometry(char)
            subprocess.run(["xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "1"], capture_output=True)
            if wait_until(lambda: visible("^ふきだし$"), 5):
                bx, by, bw, bh = geometry(visible("^ふきだし$")[0])
                corners = [(bx, by), (bx + bw - 1, by), (bx, by + bh - 1), (bx + bw - 1, by + bh - 1)]
            time.sleep(0.7)  # not a double click
            subprocess.run(["xdotool", "mousemove", "900", "600", "click", "1"], capture_output=True)  # the window behind
            time.sleep(1)
        stale = missing = looked = 0
        colour = screen.pixel(*ref)
        while looked < samples:
            colour = wait_change(screen, colour)
            if colour is None:
                break
            time.sleep(0.35)
            x, y, _, _ = geometry(char)
            cell = screen.rect(x, y, 32, 32)
            seen = [screen.pixel(*c) for c in corners]
            if screen.pixel(*ref) != colour or geometry(char)[:2] != (x, y):
                continue  # the colour changed or the member moved during the look
            looked += 1
            seen += [cell[(x + cx, y + cy)] for cx, cy in clear if (x + cx, y + cy) in cell]
            stale += any(c != colour for c in seen)
            mine = [(cell[(x + cx, y + cy)], want) for (cx, cy), want in drawn.items() if (x + cx, y + cy) in cell]
            missing += not mine or any(got != want for got, want in mine)
        proc.kill()
        back.kill()
        proc.wait()
        back.wait()
        print(f"{label:38s} stale {stale} of {looked}, without the member {missing} of {looked}", flush=True)

    print("see-through samples, 0.35 s after each change of the window behind (every 0.4 s):")
    run("cat standing", True, False)
    run("cat walking (300 ms)", False, False)
    run("cat standing, balloon up, window active", True, True)
    reg("Menu", "StopCheck", "0")
    reg("Menu", "TopWindowCheck", "0")


def main():
    # A complete set of settings, then no splash.
    subprocess.run([WINE, "reg", "delete", r"HKCU\Software\mizel", "/f"], capture_output=True)
    p = subprocess.Popen([WINE, EXE], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(6)
    p.kill()
    p.wait()
    time.sleep(1)
    reg("Control", "OpeningTitle", "1")
    reg("Control", "RandomMessage", "0")
    if sys.argv[1:2] == ["--soak"]:
        return soak(int(sys.argv[2]))
    if sys.argv[1:] == ["seethrough"]:  # the stale and missing samples alone
        seethrough()
        return 0
    if sys.argv[1:] == ["variants"]:  # the shaped loop's other ways to the same picture
        variants()
        return 0
    if sys.argv[1:] == ["answers"]:  # the pointer figures alone
        answers()
        return 0
    runs = ((300, "1", "cat, 300 ms tick"), (10, "4", "squirrel, 10 ms tick"))
    if sys.argv[1:] == ["starts"]:  # the cold-start figures alone
        cold_starts(runs)
        return 0
    paces(runs)
    if sys.argv[1:] == ["pace"]:  # the CPU figures alone
        return 0
    print("answering the pointer:")
    answers()
    seethrough()
    cold_starts(runs)


def paces(runs):
    print(f"steady part: {WARM:.0f} to {RUN:.0f} s after start; CPU in % of one core")
    for interval, member, what in runs:
        reg("", "CharaNo", member)
        own = measure(f"Kesomaru ({what})", [WINE, EXE], "ｹｿﾏﾙ 巡回中!")
        old = measure(f"minimal loop ({interval} ms, screen copy)", [WINE, LOOP, str(interval)], "^minimal loop$")
        new = measure(f"shaped loop ({interval} ms, no copy)", [WINE, SHAPED, str(interval)], "^shaped loop$")
        print(f"{'':38s} a step's CPU: program / minimal loop {ratio(own[0], old[0])}, / shaped loop "
              f"{ratio(own[0], new[0])};   wineserver {ratio(own[1], old[1])}, {ratio(own[1], new[1])}", flush=True)


def variants():
    """At the 10 ms tick: the old loop, the shaped loop, and the shaped loop's alternatives
    (a colour key set once; the same with the shape only under the pointer; a window a
    frame), with the pointer away from the loops."""
    subprocess.run(["xdotool", "mousemove", "900", "700"], capture_output=True)
    old = measure("minimal loop (10 ms, screen copy)", [WINE, LOOP, "10"], "^minimal loop$")
    for mode in ("", "layered", "layered hover", "twowin"):
        own = measure(f"shaped loop (10 ms{', ' + mode if mode else ''})", [WINE, SHAPED, f"10 {mode}".strip()],
                      "^shaped loop$")
        if own[2] and old[2]:
            print(f"{'':38s} a step's CPU / minimal loop: program {ratio(own[0], old[0])}, "
                  f"wineserver {ratio(own[1], old[1])}", flush=True)
        else:  # a window parked off the screen may be missed: the same tick, so the % compare
            print(f"{'':38s} steps not counted: compare the CPU a second", flush=True)


def ratio(a, b):
    return f"{a / b:4.2f}" if b > 0 else "  - "


def cold_starts(runs):
    print("time from a cold start (Wine's own start included) to the first frame on the screen:")
    for interval, member, what in runs:
        reg("", "CharaNo", member)
        first_frames(f"Kesomaru ({what})", [WINE, EXE], "ｹｿﾏﾙ 巡回中!")
        first_frames(f"minimal loop ({interval} ms)", [WINE, LOOP, str(interval)], "^minimal loop$")


if __name__ == "__main__":
    sys.exit(main())
