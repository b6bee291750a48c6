#!/usr/bin/env bash
# The configuration dialog of the real program on an X server, opened and
# used with a user's keys and mouse, under a window manager and without one.
#   real_display_test.sh PROGRAM HELP_FOLDER SAMPLE_DATA
set -euo pipefail
program=$1 help_pages=$2 sample=$3
source "$(dirname "$0")/../support/x_session.sh"

click_in() {  # click_in WINDOW X Y: a left click at a point of its client area
  local ox oy
  read -r ox oy _ < <(window_geometry "$1")
  xdotool mousemove $((ox + $2)) $((oy + $3)) click 1
}

pixel_in() {  # pixel_in WINDOW X Y: the colour the screen shows there
  local ox oy
  read -r ox oy _ < <(window_geometry "$1")
  import -window root "$work/screen.png"
  pixel "$work/screen.png" $((ox + $2)) $((oy + $3))
}
pixel_in_is() { [ "$(pixel_in "$1" "$2" "$3")" = "$4" ]; }  # pixel_in_is WINDOW X Y COLOUR

client_size() {  # client_size WINDOW: "WIDTHxHEIGHT"
  xwininfo -id "$1" | awk '/Width:/{w=$NF} /Height:/{h=$NF} END{print w"x"h}'
}
size_is() { [ "$(client_size "$1")" = "$2" ]; }

face_changed() {  # face_changed X Y: does the face picture at X Y differ from face-before.png?
  import -window root -crop 32x32+$1+$2 "$work/face-after.png"
  ! cmp -s <(convert "$work/face-before.png" rgb:-) <(convert "$work/face-after.png" rgb:-)
}

settings_saved() {  # settings_saved FILE PATTERN: the data file, on one line, matches
  grep -qz "$2" <(tr '\n' ' ' <"$1")
}

start_program() {  # start_program LABEL DISPLAY_TIME: sets $pid and $quote
  install_copy "$1"
  printf '[config]\nr=1\nt=%s\n[data]\n1=Hello\n' "$2" >"$work/$1/tolvenar.dat"
  PATH="$work/bin:$PATH" "$work/$1/tolven" &
  pid=$!
  pids+=("$pid")
  quote=$(wait_for_window "Tolvenar v1.0")
  wait_until "$patience" has_focus "$quote" || true  # the keys below go to it
}

start_server
start_window_manager

# --- Under a window manager.
start_program managed 4
for keys in KP_Multiply ctrl+shift+KP_Multiply ctrl+alt+KP_Multiply ctrl+asterisk; do
  xdotool key "$keys"
  check "$keys opens nothing" holds_for 0.3 window_gone Configuration
done
xdotool key ctrl+KP_Multiply
dialog=$(wait_for_window Configuration) || dialog=""
check "Ctrl+NumPad* opens the window titled Configuration" test -n "$dialog"
wait_until "$patience" size_is "$dialog" 369x296 || true
size=$(client_size "$dialog") || size="no window"
check "its client area is 369 x 296 ($size)" test "$size" = "369x296"
check "it names the program's process" grep -qx "$dialog" <(xdotool search --pid "$pid")
check "the preview shows the red frame" wait_until "$patience" pixel_in_is "$dialog" 39 30 "srgb(255,0,0)"
click_in "$dialog" 20 45
check "a click beside the frame turns it lime" \
  wait_until "$patience" pixel_in_is "$dialog" 39 30 "srgb(0,255,0)"
click_in "$dialog" 60 75
check "a click inside the frame changes nothing" holds_for 0.3 pixel_in_is "$dialog" 39 30 "srgb(0,255,0)"
read -r ox oy _ < <(window_geometry "$dialog")
import -window root -crop 32x32+$((ox + 305))+$((oy + 23)) "$work/face-before.png"
click_in "$dialog" 320 38
check "a click on the face picture shows another face" \
  wait_until "$patience" face_changed $((ox + 305)) $((oy + 23))
xdotool key F1
wait_until "$patience" test -s "$work/calls" || true
check "F1 in the dialog starts the viewer at topic 1002" grep -q "/tolvenar-1002.html$" "$work/calls"
check "which opens the dialog's own page" grep -qx "Tolvenar Help: The configuration dialog" "$work/opened"
# Longer than a countdown would have left, had it gone on.
check "the quote window stays up while the dialog is open" holds_for 1 window_shown "Tolvenar v1.0"
wmctrl -c Configuration
closed=$(date +%s%3N)
check "the window manager's close closes it" wait_until "$patience" window_gone Configuration
check "the close saves the settings" wait_until "$patience" \
  settings_saved "$work/managed/tolvenar.dat" "t=4.*f=2.*face=2.*ccb=0.*ccb2=0"
check "and applies the colour to the quote window" \
  wait_until "$patience" pixel_in_is "$quote" 7 7 "srgb(0,255,0)"
wait "$pid" || true
took=$(($(date +%s%3N) - closed))
check "the quote window stays up a full display time after the close ($took ms)" \
  test "$took" -ge 4000 -a "$took" -lt 4600

# --- Without a window manager, Alt+F4 closes the dialog.
kill "${pids[1]}"  # the window manager
check "the window manager is gone" wait_until "$patience" bash -c '! wmctrl -m >/dev/null 2>&1'
start_program bare 4
xdotool key ctrl+KP_Multiply
dialog=$(wait_for_window Configuration) || dialog=""
check "bare server: Ctrl+NumPad* opens the dialog" test -n "$dialog"
wait_until "$patience" has_focus "$dialog" || true  # Alt+F4 goes to it
xdotool key alt+F4
check "bare server: Alt+F4 closes it" wait_until "$patience" window_gone Configuration
check "bare server: and the close saves" wait_until "$patience" grep -q "^ccb2=0$" "$work/bare/tolvenar.dat"
check "bare server: the quote window is still up" window_shown "Tolvenar v1.0"
wait "$pid" || true

finish
