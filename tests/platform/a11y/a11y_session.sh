# Shared by the tests that run the program with assistive technology:
# sourced after tests/support/x_session.sh, with $here the tests' folder and
# $module the bridge module. A session of our own (its runtime folder holds
# the accessibility bus), session buses, the AT-SPI client, and programs
# started with the module beside them.
client() { /usr/bin/python3 "$here/at_client.py" "$@"; }
tree_shows() {  # tree_shows FILE GREP_OPTION PATTERN: the tree, saved in FILE, has a line matching
  client tree >"$1" || true
  grep -q "$2" -- "$3" "$1"
}

export XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
start_session_bus() {  # sets DBUS_SESSION_BUS_ADDRESS to a new bus
  dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$work/bus" 4>"$work/bus.pid"
  pids+=("$(cat "$work/bus.pid")")
  export DBUS_SESSION_BUS_ADDRESS=$(cat "$work/bus")
}
start_status_service() {  # the AT-SPI bus launcher on the session bus, its bus up at once
  /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
  pids+=($!)
}
accessibility() {  # accessibility PROPERTY true|false: sets org.a11y.Status's PROPERTY
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status "string:$1" \
    "variant:boolean:$2" >/dev/null 2>&1
}
accessibility_on() { accessibility IsEnabled true; }
status_bus() {  # a session bus whose org.a11y.Bus says "listening, at $1"
  start_session_bus
  /usr/bin/python3 "$here/at_client.py" fake-status "$1" >"$work/fake" &
  pids+=($!)
  wait_until "$patience" test -s "$work/fake" || true
}

start_program() {  # start_program LABEL DATA [ARG...]: sets $pid; the output goes to $work/LABEL.out
  install_copy "$1"
  cp "$module" "$work/$1/"
  printf "$2" >"$work/$1/tolvenar.dat"
  "$work/$1/tolven" "${@:3}" >"$work/$1.out" 2>&1 &
  pid=$!
  pids+=("$pid")
}
