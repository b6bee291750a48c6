# Shared by the tests that run the real program on an X server: sourced,
# with $program, $help_pages (their folder) and $sample set. Gives a scratch folder, checks
# that count failures, fresh installs of the program, a private Xvfb and
# window lookups; everything started is stopped at exit.
source "$(dirname "${BASH_SOURCE[0]}")/wait_until.sh"
work=$(mktemp -d)
pids=()
failures=0
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

check() {  # check WHAT COMMAND...
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

finish() {
  [ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
}

install_copy() {  # a fresh install of the program in $work/$1
  mkdir -p "$work/$1"
  cp -r "$program" "$help_pages"/* "$sample" "$work/$1"/
}

start_server() {  # [WxH [XVFB_OPTION...]]: sets DISPLAY to a new server, of 1024 x 768 by default
  local size=${1:-1024x768}
  shift || true
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp "$@" 3>"$work/display" 2>/dev/null &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  export DISPLAY=":$(cat "$work/display")"
}

start_window_manager() {
  openbox >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.05; done
  sleep 0.3  # openbox announces itself a moment before it manages windows
}

visible_window() {  # prints the id of the visible window titled $1; fails when there is none
  xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 | grep .
}
wait_for_window() { wait_until "$patience" visible_window "$1"; }

window_geometry() {  # "X Y WIDTH HEIGHT" of a window's client area on the screen
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
    /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}'
}
geometry_is() {  # geometry_is WINDOW "X Y WIDTH HEIGHT"; the last geometry seen stays in $geometry
  local current
  current=$(window_geometry "$1" 2>/dev/null) && geometry=$current
  [ "$current" = "$2" ]
}

window_shown() {  # is a window titled $1 visible now?
  xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1
}
window_gone() { ! window_shown "$1"; }
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }  # has_focus WINDOW

pixel() {  # pixel IMAGE X Y: "srgb(r,g,b)"
  convert "$1" -format "%[pixel:p{$2,$3}]" info:
}

screen_pixel_is() {  # screen_pixel_is X Y COLOUR: does the screen show COLOUR ("srgb(r,g,b)") there now?
  import -window root "$work/look.png"
  [ "$(pixel "$work/look.png" "$1" "$2")" = "$3" ]
}

# A stand-in for the desktop's viewer that notes what it was asked to open,
# of the generic kind: it drops an address's "#fragment" and opens the file,
# whose title it notes in $work/opened.
mkdir -p "$work/bin"
cat >"$work/bin/xdg-open" <<VIEWER
#!/bin/sh
echo "\$@" >> "$work/calls"
file=\${1#file://}
sed -n 's:.*<title>\\(.*\\)</title>.*:\\1:p' "\${file%%#*}" >> "$work/opened"
VIEWER
chmod +x "$work/bin/xdg-open"
