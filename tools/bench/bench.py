"""Measures the running program under Wine on a virtual display: CPU time of the program
and of the Wine server in the steady part of a run, peak working set, and the time from
start to the first frame on screen; beside it the same for a minimal walking loop."""
import os
import re
import statistics
import subprocess
import sys
import time

WINE = os.environ["WINE"]
BUILD = os.environ["KESOMARU_BUILD"]
EXE = os.path.join(BUILD, "TOVURI95.EXE")
LOOP = os.path.join(BUILD, "minimal_loop.exe")
RUN, WARM = 30.0, 5.0
STARTS = 5  # cold starts per program for the first-frame figure
KEY = r"HKCU\Software\mizel\Kesomaru"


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


def measure(label, args, window):
    proc, t0, first = start_and_wait(args, window)
    while time.monotonic() - t0 < WARM:
        time.sleep(0.05)
    server = wineserver_pid()
    c0, s0, w0 = cpu_seconds(proc.pid), cpu_seconds(server), status(proc.pid, "VmRSS")
    t1 = time.monotonic()
    while time.monotonic() - t0 < RUN:
        time.sleep(0.1)
    span = time.monotonic() - t1
    c1, s1, w1 = cpu_seconds(proc.pid), cpu_seconds(server), status(proc.pid, "VmRSS")
    peak = status(proc.pid, "VmHWM")
    proc.kill()
    proc.wait()
    time.sleep(1)
    first_text = f"{first:.2f} s" if first is not None else "not seen"
    print(f"{label:38s} program {100 * (c1 - c0) / span:5.1f} %   wineserver {100 * (s1 - s0) / span:5.1f} %   "
          f"working set {w0:5.1f} -> {w1:5.1f} MB (peak {peak:5.1f} MB)   first frame {first_text}", flush=True)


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
    print(f"steady part: {WARM:.0f} to {RUN:.0f} s after start; CPU in % of one core")
    runs = ((300, "1", "cat, 300 ms tick"), (10, "4", "squirrel, 10 ms tick"))
    for interval, member, what in runs:
        reg("", "CharaNo", member)
        measure(f"Kesomaru ({what})", [WINE, EXE], "ｹｿﾏﾙ 巡回中!")
        measure(f"minimal loop ({interval} ms)", [WINE, LOOP, str(interval)], "^minimal loop$")
    print("time from a cold start (Wine's own start included) to the first frame on the screen:")
    for interval, member, what in runs:
        reg("", "CharaNo", member)
        first_frames(f"Kesomaru ({what})", [WINE, EXE], "ｹｿﾏﾙ 巡回中!")
        first_frames(f"minimal loop ({interval} ms)", [WINE, LOOP, str(interval)], "^minimal loop$")


if __name__ == "__main__":
    sys.exit(main())
