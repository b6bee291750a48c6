#!/usr/bin/env bash
# Several copies of the program started at once on one X server, bare and
# under a window manager: each closes on time, and together they use next to
# no processor time while they wait (no copy answers another's raising).
#   copies_test.sh PROGRAM HELP_FOLDER SAMPLE_DATA
set -euo pipefail
program=$1 help_pages=$2 sample=$3

source "$(dirname "$0")/../support/x_session.sh"

display_time=3
# Processor time a copy may use over its whole run: starting up and drawing
# take a few hundredths of a second (more under the sanitizers); copies that
# raise each other spend seconds.
cpu_limit_ms=250

run_copies() {  # run_copies LABEL COUNT
  local label=$1 count=$2 i
  for i in $(seq "$count"); do
    install_copy "$label-$i"
    sed -i "s/^\[config\]\$/[config]\nt=$display_time/" "$work/$label-$i/tolvenar.dat"
  done
  local started
  started=$(date +%s%3N)
  # The children's processor time, as getrusage gives it to their parent.
  (
    for i in $(seq "$count"); do
      (timeout 30 "$work/$label-$i/tolven" || true; date +%s%3N >"$work/$label-$i.ended") &
    done
    wait
    times >"$work/$label.times"  # in this shell: a pipe would run it in a fresh one
  )
  local late=0 slowest=0 took
  for i in $(seq "$count"); do
    took=$(($(cat "$work/$label-$i.ended") - started))
    [ "$took" -gt "$slowest" ] && slowest=$took
    [ "$took" -lt $((display_time * 1000)) -o "$took" -ge $((display_time * 1000 + 2000)) ] &&
      late=$((late + 1))
  done
  check "$label, $count copies: each closes after $display_time seconds (the last after $slowest ms)" \
    test "$late" -eq 0
  local cpu_ms
  # "0m0.012s 0m0.004s": user and system time, minutes and seconds.
  cpu_ms=$(awk '{ for (f = 1; f <= NF; ++f) { split($f, p, "m"); ms += (p[1] * 60 + p[2]) * 1000 }
    print int(ms) }' <(tail -n 1 "$work/$label.times"))
  check "$label, $count copies: $cpu_ms ms of processor time together" \
    test "$cpu_ms" -lt $((count * cpu_limit_ms))
}

start_server
for count in 1 2 3 5; do run_copies bare "$count"; done
start_window_manager
for count in 1 2 3 5; do run_copies managed "$count"; done
finish
