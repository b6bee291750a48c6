#!/usr/bin/env bash
# The program on a real X server where the desktop around it misbehaves: a
# window manager that starts after it, a window that raises itself whenever
# covered, a font set-up that is slow or never ends.
#   desktop_seams_test.sh PROGRAM HELP_FOLDER SAMPLE_DATA SELF_RAISING_WINDOW
set -euo pipefail
program=$1 help_pages=$2 sample=$3 self_raising=$4

source "$(dirname "$0")/../support/x_session.sh"

set_display_time() {  # set_display_time FOLDER SECONDS
  sed -i "s/^\[config\]/[config]\nt=$2/" "$work/$1/tolvenar.dat"
}

# --- A window manager that starts 0.3 s after the program, as at a login:
# the window gets the keyboard back once the manager has taken it on.
late_manager() {
  install_copy late
  set_display_time late 20
  start_server
  (PATH="$work/bin:$PATH" exec "$work/late/tolven") &
  local pid=$!
  pids+=($pid)
  sleep 0.3
  openbox >/dev/null 2>&1 &
  pids+=($!)
  local window
  window=$(wait_for_window "Tolvenar v1.0") || { check "late manager: the window appears" false; return; }
  sleep 2
  check "late manager: the window has the keyboard 2 s later" has_focus "$window"
  xdotool key F1
  check "late manager: F1 reaches the viewer" wait_until "$patience" test -s "$work/calls"
  xdotool key Escape
  check "late manager: Escape closes the window" wait_until "$patience" window_gone "Tolvenar v1.0"
  wait "$pid" || true
}

# --- No window manager, and a window that raises itself whenever covered,
# over the middle of the screen: the program raises its window a few times,
# not thousands, and closes on time.
self_raising_rival() {
  install_copy rival
  set_display_time rival 3
  start_server
  "$self_raising" 250 250 500 250 >"$work/rival.raises" &
  local rival=$!
  pids+=($rival)
  wait_until "$patience" window_shown self-raising || true
  local TIMEFORMAT='%3U %3S %3R'
  { time "$work/rival/tolven" 2>"$work/rival/stderr"; } 2>"$work/rival.times"
  kill "$rival"
  local user system real
  read -r user system real <"$work/rival.times"
  check "beside a self-raising window: under 0.1 s of CPU (user $user s, system $system s)" \
    awk -v u="$user" -v s="$system" 'BEGIN { exit !(u + s < 0.1) }'
  check "and closed on time after 3 s ($real s)" awk -v r="$real" 'BEGIN { exit !(r >= 3 && r < 3.5) }'
  wait_until "$patience" test -s "$work/rival.raises" || true
  check "the rival raised itself only a few times ($(cat "$work/rival.raises"))" \
    test "$(cat "$work/rival.raises")" -lt 40
}

# --- Under openbox, the dialog opened and closed with Alt+F4 eight times:
# the quote window has the keyboard after each, and Escape closes it.
dialog_rounds() {
  install_copy rounds
  set_display_time rounds 30
  start_server
  start_window_manager
  (PATH="$work/bin:$PATH" exec "$work/rounds/tolven") &
  local pid=$!
  pids+=($pid)
  local quote dialog round kept=0
  quote=$(wait_for_window "Tolvenar v1.0") || { check "rounds: the window appears" false; return; }
  wait_until "$patience" has_focus "$quote" || true
  for round in 1 2 3 4 5 6 7 8; do
    xdotool key ctrl+KP_Multiply
    dialog=$(wait_for_window Configuration) || break
    wait_until "$patience" has_focus "$dialog" || break
    xdotool key alt+F4
    wait_until "$patience" window_gone Configuration || break
    wait_until "$patience" has_focus "$quote" || break
    kept=$round
  done
  check "rounds: the quote window had the keyboard after each of 8 closes ($kept)" test "$kept" -eq 8
  xdotool key Escape
  check "rounds: Escape then closes it" wait_until "$patience" window_gone "Tolvenar v1.0"
  wait "$pid" || true
}

late_manager
self_raising_rival
dialog_rounds
finish
