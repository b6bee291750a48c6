#!/usr/bin/env bash
# A private session bus with the AT-SPI bus launcher on it, assistive
# technology switched on or off, as a desktop has them:
#   desktop_bus.sh true|false
# Prints the environment lines a program needs to find them, then a line
# "end PID..." of the processes to stop and "folder PATH" to remove.
set -euo pipefail
listening=$1
run=$(mktemp -d)
chmod 700 "$run"
dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$run/address" 4>"$run/pid" \
  </dev/null >/dev/null 2>&1
export DBUS_SESSION_BUS_ADDRESS=$(cat "$run/address")
XDG_RUNTIME_DIR=$run DISPLAY= /usr/libexec/at-spi-bus-launcher --launch-immediately \
  </dev/null >/dev/null 2>&1 &
launcher=$!
for _ in $(seq 100); do
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
    "variant:boolean:$listening" >/dev/null 2>&1 && break
  sleep 0.05
done
echo "DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS"
echo "XDG_RUNTIME_DIR=$run"
echo "end $launcher $(cat "$run/pid")"
echo "folder $run"
