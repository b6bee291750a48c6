#!/usr/bin/env bash
# The program on a dense screen (2048 x 1536): the desktop's scale, from the
# X resource Xft.dpi or from GDK_SCALE, doubles every window, or makes it
# half as large again at an Xft.dpi of 144; a bad setting leaves it at its
# own size.
#   dense_display_test.sh PROGRAM HELP_PAGES_FOLDER SAMPLE_DATA
set -euo pipefail
program=$1 help_pages=$2 sample=$3

source "$(dirname "$0")/../support/x_session.sh"

look_at_quote_window() {  # look_at_quote_window LABEL EXPECTED_GEOMETRY [VAR=VALUE...]
  local label=$1 expected=$2 window geometry
  shift 2
  install_copy "$label"
  env "$@" "$work/$label/tolven" &
  local pid=$!
  window=$(wait_for_window "Tolvenar v1.0") || { check "$label: the window appears" false; return; }
  geometry="no window"
  wait_until "$patience" geometry_is "$window" "$expected" || true
  check "$label: centred, at $expected ($geometry)" test "$geometry" = "$expected"
  check "$label: offers its icon at 32 and 64 pixels" \
    test "$(xprop -id "$window" _NET_WM_ICON | grep -cE 'Icon \((32 x 32|64 x 64)\)')" -eq 2
  local x y width
  read -r x y width _ <<<"$expected"
  # Painted: the frame's corner, at 7 pixels each way of the window's own
  # 410 (the device pixel where the eighth begins), shows red.
  local corner=$(((14 * width + 410) / 820))
  wait_until "$patience" screen_pixel_is $((x + corner)) $((y + corner)) "srgb(255,0,0)" || true
  import -window root "$work/$label.png"
  kill "$pid" 2>/dev/null || true  # gone already when a wait above ran out
  wait "$pid" 2>/dev/null || true
}

# Kept as they are between clients, so the resources xrdb loads stay.
start_server 2048x1536 -noreset

echo "Xft.dpi: 192" | xrdb -nocpp -merge
look_at_quote_window xft-dpi "614 604 820 328"
x=614 y=604
check "xft-dpi: the frame is red, two device pixels a pixel" \
  test "$(pixel "$work/xft-dpi.png" $((x + 14)) $((y + 14)))" = "srgb(255,0,0)" \
  -a "$(pixel "$work/xft-dpi.png" $((x + 15)) $((y + 15)))" = "srgb(255,0,0)"
check "xft-dpi: the quotation is written in navy inside the balloon" \
  grep -q "#000080" <(convert "$work/xft-dpi.png" -crop 712x288+$((x + 90))+$((y + 18)) +repage txt:-)

# 1.5: 410 x 164 times 1.5, centred on the 1365 x 1024 pixels of the screen.
echo "Xft.dpi: 144" | xrdb -nocpp -merge
look_at_quote_window xft-dpi-144 "716 645 615 246"
x=716 y=645
check "xft-dpi-144: the frame is red, one and a half device pixels a pixel" \
  test "$(pixel "$work/xft-dpi-144.png" $((x + 11)) $((y + 11)))" = "srgb(255,0,0)"
check "xft-dpi-144: the quotation is written in navy inside the balloon" \
  grep -q "#000080" <(convert "$work/xft-dpi-144.png" -crop 534x216+$((x + 68))+$((y + 14)) +repage txt:-)

xrdb -remove
look_at_quote_window gdk-scale "614 604 820 328" GDK_SCALE=2
look_at_quote_window bad-gdk-scale "819 686 410 164" GDK_SCALE=1000
look_at_quote_window fractional "819 686 410 164" GDK_SCALE=1.5

start_window_manager
look_at_quote_window managed "614 604 820 328" GDK_SCALE=2

finish
