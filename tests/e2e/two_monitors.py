"""A virtual display with two monitors side by side, for e2e tests across monitors.

    from two_monitors import start_two_monitor_display, private_prefix
    private_prefix("wineprefix-two")           # before the first Wine process of the test
    display, stop_display = start_two_monitor_display()   # (harness has a stop of its own)
    os.environ["DISPLAY"] = display            # harness's xdotool, import and Wine follow it
    from harness import *

Wine reads the monitors once, when the first process of a wineserver starts; a wineserver
already running on the one-monitor display keeps that. So a test on this display runs
Wine in a prefix of its own (private_prefix), with its own wineserver.

The default layout is 800x600 at 0,0 (primary) and 640x480 at 800,0: Win32 sees two
monitors, the virtual screen 1440x600, and the strip below the second monitor
(800..1440, 480..600) belongs to no monitor, though it is part of the X screen and of
screenshots. X coordinates (xdotool, screenshots) start at the X screen's top left corner;
Win32 coordinates start at the primary monitor's, so with a monitor left of or above the
primary one they differ by the primary's place.
"""
import atexit
import os
import shutil
import subprocess

from private_prefix import end_private_wineservers, private_prefix  # noqa: F401  (used by the tests)

_TOP = os.environ.get("KESOMARU_TOP") or os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
_SCRIPT = os.path.join(_TOP, "scripts", "two_monitors.sh")

DEFAULT_MONITORS = ("800x600+0+0", "640x480+800+0")
def start_two_monitor_display(monitors=DEFAULT_MONITORS, first=77):
    """Starts the X server with the monitors given as "WxH+X+Y" (the first is primary) on
    the first free display number from `first`. Returns (display name, stop function)."""
    out = subprocess.run(
        ["bash", "-c", '. "$0"; start_two_monitors "$@" >/dev/null || exit 1; '
                       'echo "$DISPLAY $TWO_MONITORS_PID $TWO_MONITORS_DIR"',
         _SCRIPT, str(first), *monitors],
        capture_output=True, text=True)
    if out.returncode != 0 or len(out.stdout.split()) != 3:
        raise RuntimeError("two-monitor display did not start: " + out.stderr.strip())
    display, pid, folder = out.stdout.split()
    pid = int(pid)
    stopped = []

    def stop():
        if stopped:
            return
        stopped.append(True)
        end_private_wineservers()
        try:
            os.kill(pid, 15)
        except ProcessLookupError:
            pass
        socket = "/tmp/.X11-unix/X" + display.lstrip(":")
        for _ in range(50):
            if not os.path.exists("/proc/%d" % pid) and not os.path.exists(socket):
                break
            subprocess.run(["sleep", "0.1"])
        shutil.rmtree(folder, ignore_errors=True)

    atexit.register(stop)
    return display, stop


def set_work_areas(display, areas):
    """Gives each monitor a work area, (x, y, w, h) in X coordinates, in monitor order;
    without it a work area is the whole monitor. Wine reads them when the first process of
    its wineserver starts."""
    values = ",".join(str(v) for area in areas for v in area)
    env = {**os.environ, "DISPLAY": display}
    subprocess.run(["xprop", "-root", "-f", "_NET_CURRENT_DESKTOP", "32c", "-set", "_NET_CURRENT_DESKTOP", "0"],
                   env=env, check=True)
    subprocess.run(["xprop", "-root", "-f", "_GTK_WORKAREAS_D0", "32c", "-set", "_GTK_WORKAREAS_D0", values],
                   env=env, check=True)
