#!/usr/bin/env bash
# The balloon hint of the real program under a Wayland compositor, through
# its XWayland, as most Linux desktops run it: resting on the quote window
# shows the hint, whose pixels, read back from the compositor's output, show
# its text and, round its rounded shape and in its shadow's gaps, what lies
# beneath (no rectangle of its colour or of black).
#   xwayland_test.sh sway|weston PROGRAM HELP_FOLDER SAMPLE_DATA
# sway runs headless (screenshots with grim), weston nested on a private
# Xvfb (screenshots there), both in private namespaces
# (support/compositor_session.sh). Exits 77 (skipped) when that cannot be had.
# Set TOLVEN_KEEP to a folder to keep the screenshots and the compositor's
# log there (outside /tmp, which is private here, and writable by nobody).
set -euo pipefail
compositor=$1 program=$2 help_pages=$3 sample=$4
needs=(Xwayland)
[ "$compositor" != sway ] || needs+=(grim)
source "$(dirname "$0")/../support/compositor_session.sh"
source "$(dirname "$0")/balloon_looks.sh"
install_copy run
printf '[config]\nr=1\nt=60\n[data]\n1=Hello\n' >"$work/run/tolvenar.dat"

case $compositor in
  sway)
    start_sway "xwayland force"
    DISPLAY=:0
    wait_until "$patience" x_socket 0 || { cat "$work/compositor.log"; exit 1; }
    screenshot() { grim "$1"; }
    ;;
  weston)
    start_weston --xwayland
    wait_until "$patience" x_socket 1 || { cat "$work/compositor.log"; exit 1; }
    DISPLAY=:1
    screenshot() { DISPLAY=$host import -window root "$1"; }
    ;;
  *) echo "no such compositor: $compositor" >&2; exit 2 ;;
esac
export DISPLAY
# Neither compositor passes a pointer on to XWayland here (headless sway's
# seat has none; nested weston does not take Xvfb's warps), so the pointer
# moves within XWayland, by XTest: the program sees it as from a user.
point_at() { xdotool mousemove "$1" "$2"; }

# sway offers the layer shell, where the program would choose its native
# Wayland backend: XWayland is what is tried here.
TOLVEN_DISPLAY=x11 "$work/run/tolven" >"$work/program.log" 2>&1 &
pids+=($!)
quote=$(wait_for_window "Tolvenar v1.0") || { cat "$work/program.log"; exit 1; }
# Where the compositor put the quote window (X coordinates are its output's).
read -r qx qy qw qh < <(window_geometry "$quote")
wait_until "$patience" bash -c "[ \"\$(xwininfo -id $quote | awk '/Map State/{print \$NF}')\" = IsViewable ]"
# Near its top: a balloon above stands partly over the window, partly over
# the desktop; with room above it (weston puts the window near the top).
px=$((qx + qw / 2)) py=$((qy + 40 > 100 ? qy + 40 : 100))

point_at 1000 20
sleep 0.5  # nothing to wait for: no hint is what should show
screenshot "$work/before.png"
point_at "$px" "$py"
box=
wait_until "$patience" balloon_steady_in $((px - 10)) 0 $((1024 - px + 10)) "$py" || box=
read -r left top right bottom <<<"${box:-0 0 0 0}"
[ -z "${TOLVEN_KEEP:-}" ] || cp "$work/before.png" "$work/screen.png" "$work/compositor.log" "$TOLVEN_KEEP"/ 2>/dev/null || true
check "$compositor: resting on the quote window shows an aqua balloon ($box)" test -n "$box"
check "$compositor: above and to the right of the pointer" \
  test "$left" -ge "$px" -a "$bottom" -le "$py" -a "$left" -lt $((px + 20))
shown() { [ -n "$box" ] && "$@"; }  # a look at a balloon that is not there fails
check "$compositor: its text shows" shown has_text "$work/screen.png" "$left" "$top" "$right"
check "$compositor: round its rounded corners what lies beneath shows" \
  shown top_corners_show_through "$work/before.png" "$work/screen.png" "$left" "$top" "$right"
row=$(((top + bottom) / 2))
check "$compositor: its dotted shadow shows what lies beneath in its gaps" \
  shown shadow_shows_through "$work/before.png" "$work/screen.png" $((right + 1)) "$row"
finish
