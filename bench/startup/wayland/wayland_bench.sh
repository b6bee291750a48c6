#!/usr/bin/env bash
# The Wayland rows of the start-up benchmark: the program on headless sway,
# natively and through XWayland (running already, as on a desktop that
# started it with the session), RUNS starts of each, taken in turn. Each
# start shows one quotation for 3 s; first_frame gives the time to the first
# frame the compositor presents and the CPU over that life. Prints the
# medians and the native-to-XWayland ratios.
#   wayland_bench.sh PROGRAM FIRST_FRAME [RUNS]
set -euo pipefail
compositor=sway program=$1 first_frame=$2 runs=${3:-10}
root=$(cd "$(dirname "$0")/../../.." && pwd)
help_pages=$root/help sample=$root/data/tolvenar.dat
needs=(Xwayland)
source "$root/tests/support/compositor_session.sh"

start_sway "xwayland force"
wait_until "$patience" x_socket 0 || { cat "$work/compositor.log"; exit 1; }
install_copy run
sleep 1  # the output still
for _ in $(seq "$runs"); do
  for backend in wayland x11; do
    printf '[config]\nr=1\nt=3\n[data]\n1=Hello\n' >"$work/run/tolvenar.dat"
    echo "$backend $(env DISPLAY=:0 TOLVEN_DISPLAY=$backend "$first_frame" "$work/run/tolven")" \
      >>"$work/results"
    sleep 0.3  # the window's going drawn
  done
done
median() {  # median BACKEND COLUMN
  awk -v b="$1" -v c="$2" '$1 == b {print $c}' "$work/results" | sort -n |
    awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}
frame_native=$(median wayland 2) frame_x=$(median x11 2)
cpu_native=$(median wayland 3) cpu_x=$(median x11 3)
printf 'sway, %s starts each, medians:\n' "$runs"
printf '  first frame: native %s ms, XWayland %s ms (ratio %.2f)\n' "$frame_native" "$frame_x" \
  "$(awk -v a="$frame_native" -v b="$frame_x" 'BEGIN {print a / b}')"
printf '  CPU over a 3 s life: native %s ms, XWayland %s ms (ratio %.2f)\n' "$cpu_native" "$cpu_x" \
  "$(awk -v a="$cpu_native" -v b="$cpu_x" 'BEGIN {print a / b}')"
