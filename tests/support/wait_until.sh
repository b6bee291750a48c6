# Waiting on a real display: for a condition, with a deadline, never for a
# fixed time, so a loaded machine only waits longer and a quick one not at
# all. Sourced by x_session.sh; bash only ($EPOCHREALTIME).

patience=10  # seconds: how long anything the program is asked to do may take

microseconds() {  # microseconds SECONDS: "0.3" or "10" as a whole number of microseconds
  local whole=${1%.*} fraction=
  [ "$whole" = "$1" ] || fraction=${1#*.}
  fraction="${fraction}000000"
  echo $((10#${whole:-0} * 1000000 + 10#${fraction:0:6}))
}

now() { echo "${EPOCHREALTIME/./}"; }

wait_until() {  # wait_until SECONDS COMMAND...: until COMMAND succeeds; fails once SECONDS have passed
  local end=$(($(now) + $(microseconds "$1")))
  shift
  until "$@"; do
    [ "$(now)" -lt "$end" ] || return 1
    sleep 0.05
  done
}

# What must not happen can only be watched for a while: COMMAND holds on
# every look during SECONDS and at their end.
holds_for() {  # holds_for SECONDS COMMAND...
  local end=$(($(now) + $(microseconds "$1")))
  shift
  while [ "$(now)" -lt "$end" ]; do
    "$@" || return 1
    sleep 0.05
  done
  "$@"
}
