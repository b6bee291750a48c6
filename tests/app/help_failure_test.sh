#!/usr/bin/env bash
# F1 where the desktop's viewer fails, on a real X server with and without a
# window manager: one line on stderr, a notice below the quote window, and
# the quotation closing on time all the same.
#   help_failure_test.sh PROGRAM HELP_FOLDER SAMPLE_DATA
set -euo pipefail
program=$1 help_pages=$2 sample=$3

source "$(dirname "$0")/../support/x_session.sh"

# A viewer as xdg-open is where no browser is installed: it says so itself,
# which stays out of the program's stderr.
mkdir -p "$work/nobrowser"
# It takes a second, as a viewer looking for a browser may, so that its end
# comes after the program's start has settled.
printf '#!/bin/sh\nsleep 1\necho "xdg-open: no method available for opening $1" >&2\nexit 3\n' \
  >"$work/nobrowser/xdg-open"
chmod +x "$work/nobrowser/xdg-open"

tell_failure() {  # tell_failure LABEL
  local label=$1 started window notice
  install_copy "$label"
  started=$(date +%s%3N)
  (PATH="$work/nobrowser:$PATH" "$work/$label/tolven" 2>"$work/$label.stderr"
   date +%s%3N >"$work/$label.ended") &
  window=$(wait_for_window "Tolvenar v1.0") || { check "$label: the window appears" false; return; }
  wait_until "$patience" has_focus "$window" || true
  # The viewer's end wakes the program, which would otherwise sleep until
  # its countdown's end, seconds later.
  local pressed
  pressed=$(date +%s%3N)
  xdotool key F1
  notice=$(wait_for_window "Help") || { check "$label: a notice appears" false; return; }
  local told=$(($(date +%s%3N) - pressed))
  check "$label: the notice appears as the viewer ends ($told ms after F1)" \
    test "$told" -ge 1000 -a "$told" -lt 2500
  check "$label: the notice stands below the quote window" \
    test "$(window_geometry "$notice" | cut -d' ' -f2)" -gt 466
  check "$label: one line on stderr says why ($(cat "$work/$label.stderr"))" \
    test "$(cat "$work/$label.stderr")" = \
    "tolven: the help cannot be shown: no web browser was found (xdg-open ended with status 3)"
  check "$label: the quotation still closes" wait_until "$patience" window_gone "Tolvenar v1.0"
  local took=$(($(date +%s%3N) - started))
  check "$label: on time ($took ms)" test "$took" -ge 5000 -a "$took" -lt 6000
  check "$label: the notice stays for reading" window_shown "Help"
  import -window root "$work/$label.png"
  xdotool mousemove --window "$notice" 20 20 click 1
  check "$label: a click closes it" wait_until "$patience" window_gone "Help"
  check "$label: and the program ends" wait_until "$patience" test -s "$work/$label.ended"
}

start_server
tell_failure bare
start_window_manager
tell_failure managed
finish
