#!/usr/bin/env bash
# The balloon hint of the real program under a Wayland compositor, through
# its XWayland, as most Linux desktops run it: resting on the quote window
# shows the hint, whose pixels, read back from the compositor's output, show
# its text and, round its rounded shape and in its shadow's gaps, what lies
# beneath (no rectangle of its colour or of black).
#   xwayland_test.sh sway|weston PROGRAM HELP_FOLDER SAMPLE_DATA
# sway runs headless (screenshots with grim), weston nested on a private
# Xvfb (screenshots there). Both run as an unprivileged user, as sway
# insists, in namespaces of their own, so that the X display of their
# XWayland (:0 or :1) and their sockets stay private. Exits 77 (skipped)
# when that cannot be had.
# Set TOLVEN_KEEP to a folder to keep the screenshots and the compositor's
# log there (outside /tmp, which is private here, and writable by nobody).
set -euo pipefail
compositor=$1 program=$2 help_pages=$3 sample=$4
user=nobody

skip() { echo "skipped: $*"; exit 77; }
case ${TOLVEN_XWAYLAND_STAGE:-} in
  "")  # on the host: into namespaces of mounts and of the network (abstract X sockets)
    command -v "$compositor" >/dev/null || skip "$compositor is not installed"
    command -v Xwayland >/dev/null || skip "Xwayland is not installed"
    [ "$compositor" != sway ] || command -v grim >/dev/null || skip "grim is not installed"
    [ "$(id -u)" -eq 0 ] || skip "a private namespace for the compositor needs root here"
    unshare --mount --net --fork true 2>/dev/null || skip "no mount and network namespaces"
    exec unshare --mount --net --fork env TOLVEN_XWAYLAND_STAGE=namespace "$0" "$@"
    ;;
  namespace)  # X servers keep their locks in /tmp and their sockets in
    # /tmp/.X11-unix: the namespace's own, so its displays are :0 and :1.
    mount -t tmpfs -o mode=1777 tmpfs /tmp
    mkdir -m 1777 /tmp/.X11-unix
    exec setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups \
      env -i PATH="$PATH" HOME=/tmp ${TOLVEN_KEEP:+TOLVEN_KEEP=$TOLVEN_KEEP} \
      TOLVEN_XWAYLAND_STAGE=user "$0" "$@"
    ;;
esac

source "$(dirname "$0")/../support/x_session.sh"
source "$(dirname "$0")/balloon_looks.sh"
export XDG_RUNTIME_DIR=$work/runtime WAYLAND_DISPLAY=wayland-1
mkdir -m 700 "$XDG_RUNTIME_DIR"
install_copy run
printf '[config]\nr=1\nt=60\n[data]\n1=Hello\n' >"$work/run/tolvenar.dat"
x_socket() { [ -S "/tmp/.X11-unix/X$1" ]; }

case $compositor in
  sway)
    cat >"$work/sway.config" <<'CONFIG'
xwayland force
output HEADLESS-1 resolution 1024x768 position 0 0 bg #336699 solid_color
CONFIG
    DISPLAY=:0
    WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
      sway -c "$work/sway.config" >"$work/compositor.log" 2>&1 &
    pids+=($!)
    wait_until "$patience" x_socket 0 || { cat "$work/compositor.log"; exit 1; }
    screenshot() { grim "$1"; }
    ;;
  weston)
    start_server  # the private Xvfb weston shows its output on: :0
    host=$DISPLAY
    # Its animations (a window zooming in, the others dimmed) change pixels
    # while they run: without them the screen is steady.
    cat >"$work/weston.ini" <<'CONFIG'
[shell]
background-color=0xff336699
panel-position=none
animation=none
close-animation=none
startup-animation=none
focus-animation=none
CONFIG
    weston --config="$work/weston.ini" --backend=x11-backend.so --use-pixman --xwayland \
      --width=1024 --height=768 --socket=wayland-1 >"$work/compositor.log" 2>&1 &
    pids+=($!)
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

"$work/run/tolven" >"$work/program.log" 2>&1 &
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
