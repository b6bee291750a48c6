#!/usr/bin/env bash
# The real program on Wayland compositors, each with the backend it should
# choose there by itself:
#   native_test.sh sway|weston|weston-xwayland PROGRAM HELP_FOLDER SAMPLE_DATA VIRTUAL_SEAT
# - sway (headless, layer shell): native. The quote window stands centred
#   above a focused floating window and has the keyboard (F1, Ctrl+NumPad*,
#   Escape without a click); the dialog saves on close; a hint shows at the
#   pointer, what lies beneath showing through its shadow's gaps; it closes
#   on time; at output scale 2 it is twice the size; it ends when the compositor goes.
# - weston without XWayland (no layer shell): a toplevel that shows the
#   quotation and closes on time.
# - weston with XWayland: the X11 backend.
# Screenshots with grim on sway, of weston's Xvfb otherwise. Set TOLVEN_KEEP
# to a folder to keep them there.
set -euo pipefail
desktop=$1 program=$2 help_pages=$3 sample=$4 virtual_seat=$5
compositor=${desktop%-xwayland}
case $desktop in
  sway) needs=(grim python3 foot) ;;
  weston) needs=() ;;
  weston-xwayland) needs=(Xwayland) ;;
  *) echo "no such desktop: $desktop" >&2; exit 2 ;;
esac
source "$(dirname "$0")/../support/compositor_session.sh"
source "$(dirname "$0")/../balloon/balloon_looks.sh"

quotation() {  # quotation FOLDER DISPLAY_TIME: a fresh install that shows "Hello"
  install_copy "$1"
  printf '[config]\nr=1\nt=%s\n[data]\n1=Hello\n' "$2" >"$work/$1/tolvenar.dat"
}
# The box "WxH+X+Y" where the screen differs from $work/before.png.
changed_box() {
  screenshot "$work/now.png"
  convert "$work/before.png" "$work/now.png" -compose difference -composite -threshold 0 \
    -format "%@" info:
}
# The box "WxH+X+Y" of the red pixels on the screen: the quote window's
# frame, 7 pixels into its client area.
red_box() {
  screenshot "$work/now.png"
  convert "$work/now.png" -fill black +opaque "#FF0000" -fill white -opaque "#FF0000" \
    -format "%@" info: 2>/dev/null
}
quote_window_whole_at_centre() { [ "$(red_box)" = "396x149+314+309" ]; }
keep() { [ -z "${TOLVEN_KEEP:-}" ] || cp "$@" "$TOLVEN_KEEP"/ 2>/dev/null || true; }
# closes_on_time FOLDER SECONDS START_MS: the program started then ended
# after its display time, and stored the next quotation.
closes_on_time() {
  local took=$(($(cat "$work/$1.ended") - $3))
  check "$desktop: closes itself after $2 s ($took ms)" \
    test "$took" -ge $(($2 * 1000)) -a "$took" -lt $(($2 * 1000 + 800))
  check "$desktop: stored the next quotation" grep -qx "r=2" "$work/$1/tolvenar.dat"
}
run() {  # run FOLDER [ENV...]: the program in the background; its end noted in FOLDER.ended
  local folder=$1
  shift
  (set +e
   env PATH="$work/bin:$PATH" "$@" "$work/$folder/tolven" >"$work/$folder.log" 2>&1
   echo $? >"$work/$folder.status"; date +%s%3N >"$work/$folder.ended") &
  pid=$!
  pids+=("$pid")
}

case $desktop in
sway)
  start_sway "xwayland disable" "default_floating_border normal" \
    'for_window [app_id="foot"] floating enable, resize set 800 600, move position center'
  screenshot() { grim "$1"; }
  # A keyboard and a pointer from the start, as a desktop has them.
  coproc SEAT { "$virtual_seat" 1024 768; }
  pids+=("$SEAT_PID")
  seat() { echo "$*" >&"${SEAT[1]}" && read -r -t "$patience" _ <&"${SEAT[0]}"; }
  read -r -t "$patience" _ <&"${SEAT[0]}" || { echo "no virtual seat"; exit 1; }
  point_at() { seat move "$1" "$2"; }
  point_at 1000 20
  sway_tree() { swaymsg -t get_tree; }
  # The name of the focused window, or "" when none is.
  focused() {
    sway_tree | python3 -c 'import json, sys
def walk(n):
    if n.get("focused"): print(n.get("name") or ""); return True
    return any(walk(c) for c in n.get("nodes", []) + n.get("floating_nodes", []))
walk(json.load(sys.stdin))'
  }
  focused_is() { [ "$(focused)" = "$1" ]; }
  titled() { sway_tree | grep -q "\"name\": \"$1\""; }
  foot --title=Other sleep 600 >/dev/null 2>&1 &
  pids+=($!)
  wait_until "$patience" focused_is Other || { cat "$work/compositor.log"; exit 1; }
  sleep 0.3  # its first frame
  screenshot "$work/before.png"

  quotation keys 60
  run keys
  # Its client area of 410 x 164 centred at (307, 302), over the other window.
  check "sway: the quote window stands centred and whole above the focused window" \
    wait_until "$patience" quote_window_whole_at_centre
  keep "$work/now.png"
  quote_window_whole_at_centre || echo "  (its frame: $(red_box))"

  seat key 59  # F1
  check "sway: F1 without a click starts the viewer at topic 1000" \
    wait_until "$patience" grep -qs "/tolvenar-1000.html$" "$work/calls"
  seat ctrl 55  # the keypad's *
  check "sway: Ctrl+NumPad* without a click opens the dialog" \
    wait_until "$patience" titled Configuration
  check "sway: the dialog has the keyboard" wait_until "$patience" focused_is Configuration
  swaymsg '[title="^Configuration$"] kill' >/dev/null || true
  check "sway: the compositor's close closes the dialog" \
    wait_until "$patience" bash -c "! swaymsg -t get_tree | grep -q '\"name\": \"Configuration\"'"
  check "sway: and the close saves the settings" \
    wait_until "$patience" grep -q "^ccb2=0$" "$work/keys/tolvenar.dat"

  # The hint: the pointer rests on the quote window near its top.
  point_at 1000 20
  check "sway: back to the overlay above the floating window once the dialog is gone" \
    wait_until "$patience" quote_window_whole_at_centre
  sleep 0.5  # nothing to wait for: no hint is what should show
  screenshot "$work/before.png"
  px=512 py=342
  point_at "$px" "$py"
  box=
  wait_until "$patience" balloon_steady_in $((px - 10)) 0 $((1024 - px + 10)) "$py" || box=
  read -r left top right bottom <<<"${box:-0 0 0 0}"
  keep "$work/before.png" "$work/screen.png"
  check "sway: resting on the quote window shows a balloon ($box)" test -n "$box"
  check "sway: above and to the right of the pointer" \
    test "$left" -ge "$px" -a "$bottom" -le "$py" -a "$left" -lt $((px + 20))
  shown() { [ -n "$box" ] && "$@"; }
  check "sway: its text shows" shown has_text "$work/screen.png" "$left" "$top" "$right"
  check "sway: round its rounded corners what lies beneath shows" \
    shown top_corners_show_through "$work/before.png" "$work/screen.png" "$left" "$top" "$right"
  check "sway: its dotted shadow shows what lies beneath in its gaps" \
    shown shadow_shows_through "$work/before.png" "$work/screen.png" $((right + 1)) \
    $(((top + bottom) / 2))

  seat key 1  # Escape
  check "sway: Escape without a click closes the program" wait_until "$patience" test -e "$work/keys.ended"
  check "sway: which ends well" test "$(cat "$work/keys.status" 2>/dev/null)" = 0

  quotation timed 3
  started=$(date +%s%3N)
  run timed
  check "sway: a second start shows the quote window" wait_until "$patience" quote_window_whole_at_centre
  wait "$pid" || true
  closes_on_time timed 3 "$started"

  # At output scale 2 the window takes twice the pixels each way, drawn at
  # that scale: its frame, centred in the 512 x 384 logical pixels, is
  # 792 x 298 device pixels from (116, 234).
  swaymsg output HEADLESS-1 scale 2 >/dev/null
  quotation scaled 60
  run scaled
  at_scale_2() { [ "$(red_box)" = "792x298+116+234" ]; }
  check "sway: at scale 2 twice the size, centred" wait_until "$patience" at_scale_2
  at_scale_2 || echo "  (its frame: $(red_box))"

  kill "$compositor_pid"
  check "sway: the compositor gone, the program ends" wait_until "$patience" test -e "$work/scaled.ended"
  check "sway: with status 1 and one line saying so ($(cat "$work/scaled.log"))" \
    test "$(cat "$work/scaled.status" 2>/dev/null)" = 1 -a "$(grep -c "^tolven: .*Wayland compositor" "$work/scaled.log")" = 1
  ;;

weston)
  start_weston
  screenshot() { DISPLAY=$host import -window root "$1"; }
  sleep 0.5
  screenshot "$work/before.png"
  quotation timed 3
  started=$(date +%s%3N)
  run timed env -u DISPLAY  # no X server: weston runs without XWayland
  # Weston places a toplevel as it likes: the quotation is seen whole somewhere.
  whole_window() {
    local size
    size=$(changed_box)
    [ "${size%%+*}" != "${size}" ] && [ "${size%%x*}" -ge 410 ] && size=${size#*x} &&
      [ "${size%%+*}" -ge 164 ]
  }
  check "weston: no layer shell and no XWayland: the quotation shows in a toplevel" \
    wait_until "$patience" whole_window
  keep "$work/now.png"
  check "weston: with its text" has_text "$work/now.png" \
    $(changed_box | awk -F'[x+]' '{print $3 + 48, $4 + 60, $3 + $1}')
  wait "$pid" || true
  closes_on_time timed 3 "$started"
  ;;

weston-xwayland)
  start_weston --xwayland
  wait_until "$patience" x_socket 1 || { cat "$work/compositor.log"; exit 1; }
  quotation timed 3
  started=$(date +%s%3N)
  export DISPLAY=:1
  run timed
  x_window() { wait_for_window "Tolvenar v1.0" >/dev/null; }
  check "weston with XWayland: no layer shell, so the X11 backend: an X window" x_window
  wait "$pid" || true
  closes_on_time timed 3 "$started"
  ;;
esac
keep "$work"/*.log
finish
