# Shared settings for the scripts: where things are, and a quiet Wine.
TOP=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$TOP/build}
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installs, and no desktop menu entries made for the programs run here.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEARCH=win64

# Debian's /usr/bin/wine complains about a missing 32-bit Wine on every start; go to wine64 directly.
if [ -x /usr/lib/wine/wine64 ]; then WINE=/usr/lib/wine/wine64; else WINE=$(command -v wine64 || command -v wine || echo wine); fi
if [ -x /usr/lib/wine/wineserver64 ]; then WINESERVER=/usr/lib/wine/wineserver64; else WINESERVER=$(command -v wineserver || echo wineserver); fi

as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

PACKAGES=(cmake make python3 g++-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-x86-64
          googletest wine wine64 xvfb xauth xdotool x11-utils imagemagick fonts-ipafont-gothic fonts-liberation fonts-wine
          xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils  # these three: the two-monitor display
          openbox picom)  # a window manager and a compositor for the desktop end-to-end test

# Installs with apt-get whatever of the list is missing.
ensure_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
}

# Creates a fresh Wine prefix with the font replacements the windows need.
make_prefix() {
  local prefix=$1
  rm -rf "$prefix"; mkdir -p "$prefix"
  WINEPREFIX=$prefix "$WINE" wineboot -i >/dev/null 2>&1
  WINEPREFIX=$prefix "$WINESERVER" -w
  local reg=$prefix/fonts.reg
  python3 - "$reg" <<'PY'
import sys
# The fixed-pitch Gothic keeps a fixed-pitch stand-in: big digits in set widths need it.
fixed = ["MS Gothic", "ＭＳ ゴシック"]
gothic = ["MS Sans Serif", "Microsoft Sans Serif", "MS Shell Dlg", "MS Shell Dlg 2", "Tahoma",
          "MS UI Gothic", "MS PGothic", "ＭＳ Ｐゴシック", "ＭＳ 明朝", "Arial"]
lines = ["Windows Registry Editor Version 5.00", "", r"[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]"]
lines += ['"%s"="IPAGothic"' % f for f in fixed]
lines += ['"%s"="IPAPGothic"' % f for f in gothic]
lines += ['"Times New Roman"="Liberation Serif"', ""]
open(sys.argv[1], "w", encoding="utf-16").write("\r\n".join(lines))
PY
  WINEPREFIX=$prefix "$WINE" regedit /S "$(WINEPREFIX=$prefix "$WINE" winepath -w "$reg" 2>/dev/null)" >/dev/null 2>&1
  WINEPREFIX=$prefix "$WINESERVER" -w
  trim_prefix "$prefix"
  add_wine_fonts "$prefix"
}

# The title-bar buttons are letters of Wine's Marlett font, which Debian ships apart
# (fonts-wine) and Wine does not find there: without it they show as "0 1 r".
add_wine_fonts() {
  local prefix=$1 f
  for f in marlett.ttf; do
    [ -f "/usr/share/wine/fonts/$f" ] && [ ! -f "$prefix/drive_c/windows/Fonts/$f" ] &&
      cp "/usr/share/wine/fonts/$f" "$prefix/drive_c/windows/Fonts/$f"
  done
  return 0
}

# Wine starts every service marked automatic, and the drivers of its own root devices,
# before the first program may run, one after the other. The event log, the network
# drivers, plug and play and the HID and USB buses (game pads, USB pass-through) are of no
# use to this program: the services start on demand instead and the two bus devices go.
# That takes about half a second off a cold start. Applied once per prefix, also to a
# prefix made before this step existed.
trim_prefix() {
  local prefix=$1 reg=$1/trim.reg
  [ -f "$reg" ] && return 0
  {
    printf 'Windows Registry Editor Version 5.00\r\n'
    for s in Eventlog NDIS nsiproxy PlugPlay; do
      printf '\r\n[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\%s]\r\n"Start"=dword:00000003\r\n' "$s"
    done
    printf '\r\n[-HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Enum\\ROOT\\WINE]\r\n'
  } > "$reg.tmp"
  WINEPREFIX=$prefix "$WINE" regedit /S "$(WINEPREFIX=$prefix "$WINE" winepath -w "$reg.tmp" 2>/dev/null)" >/dev/null 2>&1 &&
    WINEPREFIX=$prefix "$WINESERVER" -w && mv "$reg.tmp" "$reg"
}

# Without a window manager Wine waits on every hide or off-screen move of a managed
# window (2 s each, and a window walking off the screen's edge never comes back). On a
# virtual display nobody manages windows anyway: let Wine run them unmanaged.
set_unmanaged() {
  local prefix=$1 reg=$1/unmanaged.reg
  printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n"Managed"="N"\r\n' > "$reg"
  WINEPREFIX=$prefix "$WINE" regedit /S "$(WINEPREFIX=$prefix "$WINE" winepath -w "$reg" 2>/dev/null)" >/dev/null 2>&1
  WINEPREFIX=$prefix "$WINESERVER" -w
}

# Starts Xvfb on a free display number and exports DISPLAY; XVFB_PID holds its process.
start_xvfb() {
  local n=${1:-91}
  while [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
  Xvfb :$n -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  export DISPLAY=:$n
  for _ in $(seq 50); do [ -e /tmp/.X11-unix/X$n ] && break; sleep 0.1; done
  # A desktop session has X resources; a bare Xvfb has none, and then Xlib reads
  # ~/.Xdefaults from disk again on every lookup (Wine makes one per window DC it sets up,
  # a hundred times a second for a fast walker). A resource file of our own ends that.
  export XENVIRONMENT=$TOP/scripts/xresources
}
