#!/usr/bin/env bash
# The program on a real X server, looked at and driven as a user would:
# with no display at all, on a bare server, and under a window manager.
#   real_display_test.sh PROGRAM HELP_FOLDER SAMPLE_DATA
set -euo pipefail
program=$1 help_pages=$2 sample=$3

source "$(dirname "$0")/../support/x_session.sh"

# --- No display: one line on stderr, status 1, the data file untouched.
install_copy none
before=$(sha256sum <"$work/none/tolvenar.dat")
status=0
env -u DISPLAY "$work/none/tolven" 2>"$work/none/stderr" || status=$?
check "without a display the program exits with status 1" test "$status" -eq 1
check "and says why in one line" test "$(wc -l <"$work/none/stderr")" -eq 1
check "and leaves the data file alone" test "$before" = "$(sha256sum <"$work/none/tolvenar.dat")"

# --- A server that refuses the program (it lacks the authorization): the same.
xauth -q -f "$work/cookie" add :0 . 0123456789abcdef0123456789abcdef
start_server 1024x768 -auth "$work/cookie"
status=0
XAUTHORITY=/dev/null "$work/none/tolven" 2>"$work/none/stderr" || status=$?
check "a refusing server: status 1" test "$status" -eq 1
check "and one line that is the program's own ($(head -c 80 "$work/none/stderr"))" \
  test "$(wc -l <"$work/none/stderr")" -eq 1 -a "$(grep -c '^tolven: ' "$work/none/stderr")" -eq 1
check "and the data file alone" test "$before" = "$(sha256sum <"$work/none/tolvenar.dat")"

# --- A server that takes the connection and never answers: the program gives
# up after its deadline of 5 seconds, the same way.
python3 -c '
import socket, sys, time
s = socket.socket()
for number in range(200, 400):  # a display number free on this machine
    try:
        s.bind(("127.0.0.1", 6000 + number)); break
    except OSError:
        pass
s.listen(8)  # the kernel completes the connections; nobody reads them
print(number, flush=True)
time.sleep(60)
' >"$work/silent" &
pids+=($!)
wait_until "$patience" test -s "$work/silent" || true
status=0
started=$(date +%s%3N)
DISPLAY="127.0.0.1:$(cat "$work/silent")" timeout 30 "$work/none/tolven" 2>"$work/none/stderr" || status=$?
took=$(($(date +%s%3N) - started))
check "a silent server: status 1 after 5 seconds ($took ms)" \
  test "$status" -eq 1 -a "$took" -ge 5000 -a "$took" -lt 7000
check "and one line that is the program's own ($(head -c 80 "$work/none/stderr"))" \
  test "$(wc -l <"$work/none/stderr")" -eq 1 -a "$(grep -c '^tolven: ' "$work/none/stderr")" -eq 1
check "and the data file alone" test "$before" = "$(sha256sum <"$work/none/tolvenar.dat")"

# --- The quote window, with and without a window manager.
calls_are() { [ "$(cat "$work/calls" 2>/dev/null)" = "$1" ]; }  # what the viewer was asked to open

look_at_quote_window() {  # look_at_quote_window LABEL
  local label=$1 started window geometry
  install_copy "$label"
  started=$(date +%s%3N)
  # Its end is noted as it happens, while the checks below go on.
  (PATH="$work/bin:$PATH" "$work/$label/tolven"; date +%s%3N >"$work/$label.ended") &
  local pid=$!
  window=$(wait_for_window "Tolvenar v1.0") || { check "$label: the window appears" false; return; }
  geometry="no window"
  wait_until "$patience" geometry_is "$window" "307 302 410 164" || true
  check "$label: centred, 410 x 164 ($geometry)" test "$geometry" = "307 302 410 164"
  check "$label: has the keyboard focus" wait_until "$patience" has_focus "$window"
  check "$label: asks to stay above" grep -q _NET_WM_STATE_ABOVE <(xprop -id "$window" _NET_WM_STATE)
  check "$label: asks for no decoration" grep -q "0x2, 0x0, 0x0" <(xprop -id "$window" _MOTIF_WM_HINTS)
  check "$label: asks for no taskbar button and no pager entry" \
    grep -q "_NET_WM_STATE_SKIP_TASKBAR, _NET_WM_STATE_SKIP_PAGER" <(xprop -id "$window" _NET_WM_STATE)
  local owner
  owner=$(xprop -id "$window" _NET_WM_PID | awk '{print $NF}')
  check "$label: names its process ($owner)" test "$(readlink "/proc/$owner/exe")" = "$work/$label/tolven"
  check "$label: and its machine" grep -qx "WM_CLIENT_MACHINE(STRING) = \"$(hostname)\"" \
    <(xprop -id "$window" WM_CLIENT_MACHINE)
  check "$label: xdotool finds it by the process" grep -qx "$window" <(xdotool search --pid "$owner")
  if wmctrl -m >/dev/null 2>&1; then
    check "$label: the window manager added no frame" \
      grep -q "= 0, 0, 0, 0" <(xprop -id "$window" _NET_FRAME_EXTENTS)
  fi
  check "$label: carries the icon" grep -q "32 x 32" <(xprop -id "$window" _NET_WM_ICON | head -n 2)
  check "$label: the frame is red" wait_until "$patience" screen_pixel_is 314 309 "srgb(255,0,0)"
  import -window root "$work/$label.png"
  check "$label: the quotation is written in navy inside the balloon" \
    grep -q "#000080" <(convert "$work/$label.png" -crop 356x144+352+312 +repage txt:-)
  # Another program's window opened over it: it stays on top all the same.
  xmessage -geometry 600x300+200+250 "over the quote window" &
  local other=$!
  wait_until "$patience" window_shown xmessage || true
  check "$label: stays above a window opened later" \
    wait_until "$patience" screen_pixel_is 314 309 "srgb(255,0,0)"
  kill "$other"
  if [ "$label" = bare ]; then
    xdotool key shift+F1 ctrl+F1 alt+F1
    check "$label: F1 with Shift, Ctrl or Alt starts no viewer" holds_for 0.3 test ! -e "$work/calls"
    xdotool keydown F1; sleep 0.8; xdotool keyup F1  # held: the server repeats it
    wait_until "$patience" test -s "$work/calls" || true
    check "$label: F1, even held, starts the viewer once, at topic 1000" \
      holds_for 0.3 calls_are "file://$work/$label/tolvenar-1000.html"
    check "$label: which is the quote window's own page" \
      test "$(cat "$work/opened" 2>/dev/null)" = "Tolvenar Help: The quote window"
  fi
  wait "$pid"
  local took=$(($(cat "$work/$label.ended") - started))
  check "$label: closes itself after 5 seconds ($took ms)" test "$took" -ge 5000 -a "$took" -lt 5500
  check "$label: stored the next quotation" grep -qx "r=2" "$work/$label/tolvenar.dat"
}

# --- No font at all: the font folders emptied for the program alone (a mount
# namespace of its own). One line on stderr names what is missing; the window
# shows and closes as always.
look_without_fonts() {
  if ! unshare -rm true 2>/dev/null; then
    echo "skipped: no font at all (this machine allows no user namespaces)"
    return
  fi
  install_copy nofont
  mkdir -p "$work/empty" "$work/nofont-home"
  local started pid took
  started=$(date +%s%3N)
  (HOME="$work/nofont-home" XDG_DATA_HOME="$work/nofont-home" XDG_CACHE_HOME="$work/nofont-home" \
    unshare -rm sh -c 'for folder in /usr/share/fonts /usr/local/share/fonts; do
        [ ! -d "$folder" ] || mount --bind "$1" "$folder" || exit 99; done; exec "$2"' \
    sh "$work/empty" "$work/nofont/tolven" 2>"$work/nofont/stderr"
    echo $? >"$work/nofont.status"; date +%s%3N >"$work/nofont.ended") &
  pid=$!
  check "no font: the window appears" wait_for_window "Tolvenar v1.0"
  wait "$pid"
  took=$(($(cat "$work/nofont.ended") - started))
  check "no font: status 0, closed after 5 seconds ($took ms)" \
    test "$(cat "$work/nofont.status")" -eq 0 -a "$took" -ge 5000 -a "$took" -lt 6000
  check "no font: one line says what is missing ($(head -c 100 "$work/nofont/stderr"))" \
    test "$(wc -l <"$work/nofont/stderr")" -eq 1 -a "$(grep -c '^tolven: .*font' "$work/nofont/stderr")" -eq 1
  check "no font: stored the next quotation" grep -qx "r=2" "$work/nofont/tolvenar.dat"
}

start_server
look_at_quote_window bare
look_without_fonts

start_window_manager
check "openbox manages the screen" bash -c "wmctrl -m >/dev/null"
look_at_quote_window managed

finish
