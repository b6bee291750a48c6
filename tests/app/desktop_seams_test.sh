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
  local window started=$(now)
  window=$(wait_for_window "Tolvenar v1.0") || { check "late manager: the window appears" false; return; }
  # The manager has taken the window on once it has said what frame it drew.
  managed() { xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '= '; }
  check "late manager: takes the window on" wait_until "$patience" managed
  wait_until "$patience" has_focus "$window" || true
  check "late manager: the window has the keyboard once the manager runs ($((($(now) - started) / 1000)) ms after its start)" \
    has_focus "$window"
  check "late manager: and keeps it" holds_for 1 has_focus "$window"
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

# A user font configuration of its own for one start: $work/$1/config.
user_fonts_conf() {  # user_fonts_conf FOLDER BODY
  mkdir -p "$work/$1/config/fontconfig"
  printf '<?xml version="1.0"?>\n<fontconfig>%s</fontconfig>\n' "$2" \
    >"$work/$1/config/fontconfig/fonts.conf"
}
# Runs the copy in FOLDER with its own font configuration and no font
# caches (a mount namespace where the system's cache folder is empty), so
# that every font is read afresh, as from a cold disk; the status goes to
# $work/FOLDER.status, the peak memory (KiB) to $work/FOLDER.memory. Under
# AddressSanitizer freed memory stays resident for a while (its
# quarantine), which the program's memory ceiling would count as the font
# set-up's: it is kept small here.
start_with_own_fonts() {  # start_with_own_fonts FOLDER
  (status=0
   ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=8" XDG_CONFIG_HOME="$work/$1/config" XDG_CACHE_HOME="$work/$1/cache" PATH="$work/bin:$PATH" \
     /usr/bin/time -q -f %M -o "$work/$1.memory" unshare -rm sh -c \
     'mount -t tmpfs none /var/cache/fontconfig && exec "$0"' "$work/$1/tolven" \
     2>"$work/$1/stderr" || status=$?
   echo "$status" >"$work/$1.status") &
}

# --- A font set-up made slow, a user configuration of 400 font folders
# read without caches: the window shows for its whole display time, counted
# from its showing, and the quotation after it is stored as at any start.
slow_fonts() {
  if ! unshare -rm true 2>/dev/null; then
    echo "skipped: a slow font set-up (this machine allows no user namespaces)"
    return
  fi
  install_copy slow
  set_display_time slow 3
  python3 - "$work/slow/fonts" "$(fc-match -f '%{file}' 'DejaVu Sans')" <<'MAKE'
import os, sys
root, font = sys.argv[1], sys.argv[2]
for folder in range(400):
    os.makedirs(f"{root}/{folder}")
    for copy in range(30):
        os.symlink(font, f"{root}/{folder}/{copy}.ttf")
MAKE
  user_fonts_conf slow "$(for folder in $(seq 0 399); do echo "<dir>$work/slow/fonts/$folder</dir>"; done)"
  start_server
  local started shown gone
  started=$(now)
  start_with_own_fonts slow
  wait_until 30 window_shown "Tolvenar v1.0" || { check "slow fonts: the window appears" false; return; }
  shown=$(now)
  wait_until 30 window_gone "Tolvenar v1.0" || true
  gone=$(now)
  wait_until "$patience" test -s "$work/slow.status" || true
  check "slow fonts: the set-up took a while ($(((shown - started) / 1000)) ms)" \
    test $((shown - started)) -ge 500000
  check "slow fonts: the window showed for its whole 3 s ($(((gone - shown) / 1000)) ms)" \
    test $((gone - shown)) -ge 2950000 -a $((gone - shown)) -lt 3600000
  check "slow fonts: status 0" test "$(cat "$work/slow.status")" = 0
  check "slow fonts: the next quotation stored" grep -qx "r=2" "$work/slow/tolvenar.dat"
}

# --- Font set-ups that never end: an include of /dev/zero (reads without
# end, and takes memory), a named pipe as fonts.conf (waits without end).
# One line on stderr and status 1 within the deadline; the memory stays
# bounded; the data file as a start leaves it, with nothing left beside it.
hanging_fonts() {  # hanging_fonts FOLDER SECONDS
  local label=$1 most=$2 started took
  start_server
  started=$(now)
  start_with_own_fonts "$label"
  wait_until 30 test -s "$work/$label.status" || true
  took=$((($(now) - started) / 1000))
  check "$label: ended within ${most} s ($took ms)" test "$took" -lt $((most * 1000))
  check "$label: status 1" test "$(cat "$work/$label.status")" = 1
  check "$label: one line says why ($(head -c 120 "$work/$label/stderr"))" \
    test "$(wc -l <"$work/$label/stderr")" -eq 1 -a "$(grep -c '^tolven: .*font' "$work/$label/stderr")" -eq 1
  # Bounded: within the program's ceiling of a start whose set-up ends (the
  # slow one above, of the same build). ThreadSanitizer's shadow memory
  # multiplies each step of the growth, so there the peak says nothing of
  # the program's own bound.
  local usual
  usual=$(cat "$work/slow.memory")
  if grep -qa __tsan_init "$program"; then
    echo "skipped: $label: the peak memory under ThreadSanitizer ($(cat "$work/$label.memory") KiB)"
  else
    check "$label: peak memory at most 300 MiB over a start that ends ($(cat "$work/$label.memory") KiB, $usual KiB)" \
      test "$(cat "$work/$label.memory")" -lt $((usual + 300 * 1024))
  fi
  check "$label: the next quotation stored, as by any start" grep -qx "r=2" "$work/$label/tolvenar.dat"
  check "$label: no file left beside the data file" \
    test -z "$(find "$work/$label" -maxdepth 1 -name '.tolvenar*')"
}
hanging_font_set_ups() {
  if ! unshare -rm true 2>/dev/null; then
    echo "skipped: font set-ups that never end (this machine allows no user namespaces)"
    return
  fi
  install_copy zero
  user_fonts_conf zero "<include>/dev/zero</include>"
  hanging_fonts zero 12
  install_copy fifo
  mkdir -p "$work/fifo/config/fontconfig"
  mkfifo "$work/fifo/config/fontconfig/fonts.conf"
  hanging_fonts fifo 12
}

late_manager
self_raising_rival
dialog_rounds
slow_fonts
hanging_font_set_ups
finish
