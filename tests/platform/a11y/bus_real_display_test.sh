#!/usr/bin/env bash
# The program and the buses of assistive technology: switched on after the
# program started, it appears then; buses that stall or flood never hold the
# window, never make it wait on a network peer or run a command, and never
# make it hold much memory.
#   bus_real_display_test.sh PROGRAM MODULE HELP_PAGES SAMPLE_DATA
set -euo pipefail
program=$1 module=$2 help_pages=$3 sample=$4
here=$(dirname "$0")
source "$here/../../support/x_session.sh"
source "$here/a11y_session.sh"
start_server
stays_absent() { ! client wait present "$1"; }  # stays_absent SECONDS: the program is not listed all that time

# --- Switched on after the start: the program appears then, its alert reading the quotation.
while IFS='|' read -r case property service_later; do
  start_session_bus
  if [ "$service_later" = no ]; then
    start_status_service
    wait_until "$patience" accessibility IsEnabled false || true
    wait_until "$patience" accessibility ScreenReaderEnabled false || true
  fi
  started=$(now)
  start_program late '[config]\nr=1\nt=20\n[data]\n1=Heard late\n'
  wait_for_window "Tolvenar v1.0" >/dev/null
  if [ "$service_later" = no ]; then
    check "$case: not on the desktop while nobody listens" stays_absent 1
  fi
  if [ "$service_later" = no ]; then  # a reader listening already, as it switches on
    rm -f "$work/listening"
    /usr/bin/python3 "$here/at_client.py" listen 5 >"$work/late.events" 2>"$work/listening" &
    listener=$!
    wait_until "$patience" test -s "$work/listening" || true
  fi
  sleep "$(awk "BEGIN { print 1.5 - ($(now) - $started) / 1e6 }" | sed 's/^-.*/0/')"
  [ "$service_later" = no ] || start_status_service
  wait_until "$patience" accessibility "$property" true || true
  check "$case: on the desktop then" client wait present 5
  if [ "$service_later" = no ]; then
    wait "$listener" || true
    check "$case: the reader hears the alert appear" grep -qx "window:activate|alert|Tolvenar v1.0|0" "$work/late.events"
  fi
  check "$case: its alert reads the quotation" wait_until "$patience" tree_shows "$work/late-tree" \
    -F '  alert|Tolvenar v1.0|Heard late||active,enabled,sensitive,showing,visible|'
  xdotool key Escape
  wait "$pid" || true
done <<'CASES'
IsEnabled switched on 1.5 s after the start|IsEnabled|no
a screen reader starting 1.5 s after the start|ScreenReaderEnabled|no
the status service starting 1.5 s after the start|IsEnabled|later
CASES

# --- NO_AT_BRIDGE=1 says no, whatever the status says.
accessibility IsEnabled true || true
NO_AT_BRIDGE=1 start_program refused '[config]\nr=1\nt=20\n[data]\n1=Hello\n'
wait_for_window "Tolvenar v1.0" >/dev/null
check "NO_AT_BRIDGE=1: never on the desktop" stays_absent 2
xdotool key Escape
wait "$pid" || true

# --- Buses that misbehave: accessibility buses named by a session bus saying assistive
# technology listens, and session buses.
serve() {  # serve MODE PATH: a misbehaving bus on the socket PATH
  /usr/bin/python3 "$here/fake_bus.py" "$1" "$2" >"$2.ready" &
  pids+=($!)
  wait_until "$patience" test -s "$2.ready" || true
}
running() { [ -e "/proc/$pid" ] && ! grep -q '^[0-9]* (.*) Z' "/proc/$pid/stat" 2>/dev/null; }
ended() {  # ended: waits for the program, stopping it after $patience seconds; sets $status
  wait_until "$patience" eval '! running' || kill "$pid" 2>/dev/null || true
  status=0
  wait "$pid" || status=$?
}
peak_memory() { awk '/^VmHWM/ { print $2 }' "/proc/$1/status" 2>/dev/null || echo 0; }  # kB

serve tcp "$work/port"
for mode in silent-auth silent-hello alternate greet-only flood-auth flood-message full; do
  serve "$mode" "$work/$mode.sock"
done
tcp="tcp:host=127.0.0.1,port=$(cat "$work/port")"
command="unixexec:path=/bin/sh,argv1=-c,argv2=touch%20$work/ran"
baseline=
while IFS='|' read -r case bus address; do
  if [ "$bus" = session ]; then
    export DBUS_SESSION_BUS_ADDRESS=$address
  else
    status_bus "$address"
  fi
  # Left to its countdown, the window closes after its 3 seconds.
  started=$(now)
  start_program stalled '[config]\nr=1\nt=3\n[data]\n1=Hello\n'
  shown=$(wait_for_window "Tolvenar v1.0" || true)
  sleep 2.5
  peak=$(peak_memory "$pid")
  ended
  took=$((($(now) - started) / 1000))
  check "$case: the window shows" test -n "$shown"
  check "$case: it closes after its 3 seconds ($took ms)" test "$took" -ge 3000 -a "$took" -lt 3800
  check "$case: exits 0 and prints nothing" test "$status" -eq 0 -a ! -s "$work/stalled.out"
  baseline=${baseline:-$peak}
  check "$case: holds little more memory than with a silent bus (${peak} kB, ${baseline} kB)" \
    test "$peak" -lt $((baseline + 16384))
  # Escape while the bus stalls closes it at once.
  start_program escaped '[config]\nr=1\nt=20\n[data]\n1=Hello\n'
  wait_for_window "Tolvenar v1.0" >/dev/null || true
  sleep 1.5
  started=$(now)
  xdotool key Escape
  ended
  took=$((($(now) - started) / 1000))
  check "$case: Escape closes it at once ($took ms)" test "$took" -lt 1000 -a "$status" -eq 0
done <<CASES
no answer to the login|accessibility|unix:path=$work/silent-auth.sock
no answer to the greeting|accessibility|unix:path=$work/silent-hello.sock
the bridge's own connection never greeted|accessibility|unix:path=$work/alternate.sock
a bus that greets and then says nothing|accessibility|unix:path=$work/greet-only.sock
a silent tcp: listener first|accessibility|$tcp;unix:path=$work/silent-hello.sock
a unixexec: entry first|accessibility|$command;unix:path=$work/silent-hello.sock
an endless login line|accessibility|unix:path=$work/flood-auth.sock
an endless message|accessibility|unix:path=$work/flood-message.sock
an accessibility bus taking no more connections|accessibility|unix:path=$work/full.sock
a session bus taking no more connections|session|unix:path=$work/full.sock
CASES
check "the tcp: listener was never connected to" test ! -s "$work/port.log"
check "the unixexec: command never ran" test ! -e "$work/ran"
check "the bridge starts on the connection made for it: two connections a run" \
  test "$(grep -c connected "$work/greet-only.sock.log")" -eq 4
check "the bridge's own connection was tried after the check's ($(grep -c connected "$work/alternate.sock.log") connections)" \
  test "$(grep -c connected "$work/alternate.sock.log")" -ge 4
finish
