"""The program at 120, 144 and 168 dpi: the screen scale follows the system's dots per inch,
so the balloon and the splash keep their sizes in twips, and the member's pixel art is drawn
at the whole multiple nearest the scale, pixel for pixel; so is a picture member of the
user's (a Shimeji-ee image set, mirrored, at 144; two PNG pictures at 168). Runs in a prefix
of its own, so the other tests keep 96 dpi."""
import os
import re
import shutil
import time

from private_prefix import private_prefix

PREFIX = private_prefix("wineprefix-dpi")
WINESERVER = os.environ.get("WINESERVER", "wineserver")

from harness import *  # noqa: E402  (after the prefix is chosen)
from pictures import write_fox_pair, write_image_set, save_crop  # noqa: E402


def restart_wine():
    run(WINESERVER, "-k")
    run(WINESERVER, "-w")
    time.sleep(0.5)


frames = [icon("02_cat_walk1.txt"), icon("03_cat_walk2.txt")]
try:
    paint_desktop()
    for dpi, twips in ((120, 12), (144, 10), (168, 9)):
        restart_wine()
        run(WINE, "reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t", "REG_DWORD",
            "/d", str(dpi), "/f")
        restart_wine()
        first_start_then_stop()
        reg_set("Control", "AutoRerunTime", "0")
        reg_set("Control", "RandomMessage", "0")  # the balloon opens by Enter only
        reg_set_text("Profile", {"Profile1Message": "ニャ"})  # shorter than the narrowest balloon
        p = start()
        char = wait_window(re.escape(CHARACTER))
        check(char is not None, f"{dpi} dpi: the character window appears")
        splash = wait_window("^Kesomaru Version 1.2$", 10)
        check(splash is not None, f"{dpi} dpi: the splash shows")
        if splash:
            _, _, w, h = geometry(splash)
            want = (round(4980 / twips + 0.001), round(3270 / twips + 0.001))
            check((w, h) == want, f"{dpi} dpi: the splash is 4980 x 3270 twips ({w}x{h}, expected {want})")
        if char:
            time.sleep(1)
            _, _, w, h = geometry(char)
            # The pixel art at the whole multiple nearest the scale: 1x at 120, 2x at 144 and 168.
            k = int(dpi / 96 + 0.5)
            check((w, h) == (32 * k, 32 * k), f"{dpi} dpi: the character is {k} x the 32-pixel art ({w}x{h})")
            shot, (x, y, _, _) = steady_shot(char)
            check_character(shot, x, y, frames, f"{dpi} dpi: the cat at {k}x", covered_by_others({char}), scale=k)
            with open(os.path.join(os.environ["KESOMARU_BUILD"], f"e2e_dpi_{dpi}.ppm"), "wb") as f:
                f.write(b"P6\n%d %d\n255\n" % (shot.w, shot.h) + shot.px)
            run("convert", os.path.join(os.environ["KESOMARU_BUILD"], f"e2e_dpi_{dpi}.ppm"), "-crop",
                f"{32 * k + 16}x{32 * k + 16}+{max(0, x - 8)}+{max(0, y - 8)}", "-scale", "400%",
                os.path.join(os.environ["KESOMARU_BUILD"], f"e2e_dpi_{dpi}.png"))
            run("xdotool", "windowactivate", "--sync", str(char))
            press(char, "Return")
            balloon = wait_window("^ふきだし$", 10)
            check(balloon is not None, f"{dpi} dpi: Enter opens the balloon")
            if balloon:
                time.sleep(0.5)
                _, _, bw, bh = geometry(balloon)
                want = (round(1440 / twips), round(570 / twips + 0.001))
                check((bw, bh) == want, f"{dpi} dpi: a short greeting's balloon is 1440 x 570 twips ({bw}x{bh}, expected {want})")
        stop(p)
        if dpi in (144, 168):
            # A picture member at 2x: its cell is twice its larger side, every pixel a 2 x 2 block.
            image_set = dpi == 144
            folder = os.path.join(PREFIX, "drive_c", "dpiset" if image_set else "dpipics")
            member_frames = write_image_set(folder) if image_set else write_fox_pair(folder)
            first, second = ("shime2.png", "shime3.png") if image_set else ("FOX1.png", "FOX2.png")
            side = 32 if image_set else 40
            win = "C:\\" + os.path.basename(folder) + "\\"
            reg_set_text("Profile", {"ProfileNewIcons0": win + first, "ProfileNewIcons1": win + second})
            reg_set("Profile", "ProfileNewIconsMirror", "-1" if image_set else "0")
            reg_set("", "CharaNo", "6")
            reg_set("Profile", "Profile6SpeedSecnd", "100")  # a step a second: the shot finds it standing
            label = f"{dpi} dpi: {'the image set' if image_set else 'the PNG member'}"
            p = start()
            char = wait_window(re.escape(CHARACTER))
            check(char is not None, f"{label}: the character window appears")
            if char:
                time.sleep(1)
                _, _, w, h = geometry(char)
                check((w, h) == (2 * side, 2 * side), f"{label}: the cell is twice the picture's {side} pixels ({w}x{h})")
                shot, (x, y, w, h) = steady_shot(char)
                check_character(shot, x, y, member_frames, label, covered_by_others({char}), scale=2)
                save_crop(shot, x, y, w, h, os.path.join(os.environ["KESOMARU_BUILD"],
                                                          f"e2e_dpi_{dpi}_{'image_set' if image_set else 'png'}.png"),
                          zoom=200)
            stop(p)
finally:
    restart_wine()
    shutil.rmtree(PREFIX, ignore_errors=True)
finish()
