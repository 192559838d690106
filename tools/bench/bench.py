"""Measures the running program under Wine on a virtual display: CPU time of the program
and of the Wine server in the steady part of a run, peak working set, and the time from
start to the first frame on screen; beside it the same for a minimal walking loop."""
import os
import re
import subprocess
import sys
import time

WINE = os.environ["WINE"]
BUILD = os.environ["KESOMARU_BUILD"]
EXE = os.path.join(BUILD, "TOVURI95.EXE")
LOOP = os.path.join(BUILD, "minimal_loop.exe")
RUN, WARM = 30.0, 5.0
TICK = os.sysconf("SC_CLK_TCK")
KEY = r"HKCU\Software\mizel\Kesomaru"


def reg(section, name, value):
    subprocess.run([WINE, "reg", "add", KEY + ("\\" + section if section else ""), "/v", name, "/d", value, "/f"],
                   capture_output=True)


def cpu_seconds(pid):
    fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK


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


def fresh_session():
    # Each run starts cold, Wine's own start included, with nothing left of the run before.
    subprocess.run([os.environ.get("WINESERVER", "wineserver"), "-k"], capture_output=True)
    time.sleep(1)


def measure(label, args, window):
    fresh_session()
    t0 = time.monotonic()
    proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    first = None
    while time.monotonic() - t0 < 20:
        if visible(window):
            first = time.monotonic() - t0
            break
        time.sleep(0.02)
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
    for interval, member, what in ((300, "1", "cat, 300 ms tick"), (10, "4", "squirrel, 10 ms tick")):
        reg("", "CharaNo", member)
        measure(f"Kesomaru ({what})", [WINE, EXE], "ｹｿﾏﾙ 巡回中!")
        measure(f"minimal loop ({interval} ms)", [WINE, LOOP, str(interval)], "^minimal loop$")


if __name__ == "__main__":
    sys.exit(main())
