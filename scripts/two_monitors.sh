# A virtual display with two monitors side by side, for the tests of what the program does
# across monitors. Source it (after lib.sh or on its own), then:
#   start_two_monitors [first-number] [monitor...]   monitor: WxH+X+Y, the first is primary
#   set_two_monitor_work_areas X,Y,W,H ...          one work area a monitor, in X coordinates
#   stop_two_monitors
# The server runs as a background job of the calling shell: a bare `wait` waits for it too.
# The default is 800x600+0+0 640x480+800+0: different heights, so the part of the screen
# below the smaller monitor belongs to no monitor.
#
# Xvfb cannot do this: its RandR has one output and one CRTC (virtual monitors made with
# `xrandr --setmonitor` are not what Wine reads), and its Xinerama puts every screen at 0,0.
# The X.Org server with the dummy video driver has sixteen RandR outputs with a CRTC each;
# Wine's X11 driver makes one monitor of every connected output with a CRTC, at the CRTC's
# place. An output of the dummy driver counts as connected once a mode is set on it.

TWO_MONITOR_PACKAGES=(xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils xdotool imagemagick)

_two_monitors_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

# Installs with apt-get whatever of the list is missing.
ensure_two_monitor_packages() {
  local missing=() p
  for p in "${TWO_MONITOR_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}" >&2
    _two_monitors_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    _two_monitors_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
      "${missing[@]}" >/dev/null
  fi
}

# Starts the server on the first free display number from $1 (77), sets the monitors up and
# exports DISPLAY (also printed on stdout). TWO_MONITORS_PID holds the server's process,
# TWO_MONITORS_DIR its configuration and log.
start_two_monitors() {
  local n=${1:-77}
  shift || true
  local monitors=("$@")
  [ ${#monitors[@]} -gt 0 ] || monitors=(800x600+0+0 640x480+800+0)
  ensure_two_monitor_packages || return 1

  # The framebuffer is the box around all monitors.
  local m w h x y fb_w=0 fb_h=0
  for m in "${monitors[@]}"; do
    if [[ ! $m =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]]; then
      echo "start_two_monitors: bad monitor '$m' (WxH+X+Y)" >&2
      return 1
    fi
    w=${BASH_REMATCH[1]} h=${BASH_REMATCH[2]} x=${BASH_REMATCH[3]} y=${BASH_REMATCH[4]}
    ((x + w > fb_w)) && fb_w=$((x + w))
    ((y + h > fb_h)) && fb_h=$((y + h))
  done

  while [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
  TWO_MONITORS_DIR=$(mktemp -d /tmp/two-monitors.XXXXXX)
  mkdir -p "$TWO_MONITORS_DIR/conf.d"
  # No input devices of its own (xdotool goes through XTEST), no VT switching; the video
  # memory must hold the whole framebuffer (kB, 32 bits a pixel, with room to spare).
  local vram=$(((fb_w * fb_h * 4 / 1024) * 2 + 4096))
  cat > "$TWO_MONITORS_DIR/xorg.conf" <<EOF
Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoEnableDevices" "false"
  Option "DontVTSwitch" "true"
EndSection
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam $vram
EndSection
Section "Monitor"
  Identifier "dummy"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
EndSection
Section "Screen"
  Identifier "dummy"
  Device "dummy"
  Monitor "dummy"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual $fb_w $fb_h
  EndSubSection
EndSection
EOF
  local xorg=/usr/lib/xorg/Xorg
  [ -x "$xorg" ] || xorg=Xorg
  "$xorg" :$n -config "$TWO_MONITORS_DIR/xorg.conf" -configdir "$TWO_MONITORS_DIR/conf.d" \
    -noreset -nolisten tcp -sharevts -novtswitch -logfile "$TWO_MONITORS_DIR/Xorg.log" \
    </dev/null >"$TWO_MONITORS_DIR/Xorg.out" 2>&1 &
  TWO_MONITORS_PID=$!
  local i
  for i in $(seq 100); do
    [ -e /tmp/.X11-unix/X$n ] && DISPLAY=:$n xrandr >/dev/null 2>&1 && break
    kill -0 "$TWO_MONITORS_PID" 2>/dev/null || break
    sleep 0.1
  done
  if ! DISPLAY=:$n xrandr >/dev/null 2>&1; then
    echo "start_two_monitors: the X server did not start, see $TWO_MONITORS_DIR/Xorg.log" >&2
    kill "$TWO_MONITORS_PID" 2>/dev/null
    return 1
  fi
  export DISPLAY=:$n

  # A mode of each size (a plain 60 Hz timing; the dummy driver shows nothing anyway) on
  # outputs DUMMY0, DUMMY1, ..., then all of them placed in one step (one by one, xrandr
  # may leave an output where it was). The outputs after them go off.
  local out mode clock k=0 layout=(--fb "${fb_w}x${fb_h}")
  for m in "${monitors[@]}"; do
    [[ $m =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]]
    w=${BASH_REMATCH[1]} h=${BASH_REMATCH[2]} x=${BASH_REMATCH[3]} y=${BASH_REMATCH[4]}
    out=DUMMY$k mode=two_${w}x${h}
    clock=$(awk -v w="$w" -v h="$h" 'BEGIN { printf "%.3f", (w + 160) * (h + 30) * 60 / 1e6 }')
    xrandr --newmode "$mode" "$clock" "$w" $((w + 48)) $((w + 80)) $((w + 160)) \
      "$h" $((h + 3)) $((h + 7)) $((h + 30)) 2>/dev/null || true
    xrandr --addmode "$out" "$mode" || return 1
    layout+=(--output "$out" --mode "$mode" --pos "${x}x${y}")
    [ $k = 0 ] && layout+=(--primary)
    k=$((k + 1))
  done
  for ((; k < 16; k++)); do layout+=(--output DUMMY$k --off); done
  xrandr "${layout[@]}" || return 1
  # The server keeps an output's connection state from its last probe, and Wine reads the
  # outputs without probing (XRRGetScreenResourcesCurrent): the newly lit outputs still
  # count as disconnected there, and Wine sees one monitor. A full query probes them.
  xrandr >/dev/null
  local lit
  lit=$(xrandr --current | grep -c '^DUMMY[0-9]* connected')
  if [ "$lit" != "${#monitors[@]}" ]; then
    echo "start_two_monitors: $lit of ${#monitors[@]} outputs connected" >&2
    return 1
  fi

  # As start_xvfb: a resource file, so Xlib does not read ~/.Xdefaults on every lookup.
  local top
  top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  [ -f "$top/scripts/xresources" ] && export XENVIRONMENT=$top/scripts/xresources
  echo "DISPLAY=$DISPLAY"
}

# Without a desktop's panels every monitor's work area is the whole monitor. Wine takes the
# work areas from the root window's _GTK_WORKAREAS_D<current desktop> (one rectangle a
# monitor; without it _NET_WORKAREA, cut to each monitor), read when its first process
# starts: set them before that, or restart the wineserver.
set_two_monitor_work_areas() {
  local IFS=,
  xprop -root -f _NET_CURRENT_DESKTOP 32c -set _NET_CURRENT_DESKTOP 0 &&
    xprop -root -f _GTK_WORKAREAS_D0 32c -set _GTK_WORKAREAS_D0 "$*"
}

stop_two_monitors() {
  if [ -n "${TWO_MONITORS_PID:-}" ]; then
    kill "$TWO_MONITORS_PID" 2>/dev/null
    local i
    for i in $(seq 50); do kill -0 "$TWO_MONITORS_PID" 2>/dev/null || break; sleep 0.1; done
  fi
  [ -n "${TWO_MONITORS_DIR:-}" ] && rm -rf "$TWO_MONITORS_DIR"
  TWO_MONITORS_PID= TWO_MONITORS_DIR=
}
