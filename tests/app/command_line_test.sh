#!/usr/bin/env bash
# The command line: what each option prints, its exit status, and that none
# but --config reaches for the display or touches the data file.
#   command_line_test.sh PROGRAM SAMPLE_DATA
set -euo pipefail
program=$1 sample=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() {  # check WHAT COMMAND...
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

mkdir "$work/copy"
cp "$program" "$sample" "$work/copy/"
before=$(sha256sum <"$work/copy/tolvenar.dat")
usage='^Usage: tolven '

printed() {  # printed FILE PATTERN: nothing when PATTERN is empty, else a match
  if [ -z "$2" ]; then test ! -s "$1"; else grep -Eqz -- "$2" "$1"; fi
}

# arguments | status | stdout | stderr (extended regexes; empty: nothing)
# No display is set: an option that opened a window would fail with status 1.
while IFS='|' read -r arguments status out err; do
  read -ra args <<<"$arguments"
  got=0
  env -u DISPLAY "$work/copy/tolven" "${args[@]}" >"$work/out" 2>"$work/err" || got=$?
  check "'$arguments': status $status (got $got)" test "$got" -eq "$status"
  check "'$arguments': stdout" printed "$work/out" "$out"
  check "'$arguments': stderr" printed "$work/err" "$err"
  check "'$arguments': data file untouched" test "$before" = "$(sha256sum <"$work/copy/tolvenar.dat")"
done <<ROWS
--help|0|${usage}.*Data file: $work/copy/tolvenar\.dat|
-h|0|${usage}|
--version|0|^tolven \(Tolvenar\) [0-9]+\.[0-9]+\s*$|
-V|0|^tolven \(Tolvenar\) |
--help --config|0|${usage}|
--nonsense|2||unrecognized option '--nonsense'.*Usage: tolven
-x|2||invalid option.*Usage: tolven
--help=1|2||doesn't allow an argument.*Usage: tolven
quotes.dat|2||unexpected argument 'quotes\.dat'.*Usage: tolven
--config extra|2||unexpected argument 'extra'.*Usage: tolven
--config|1||^tolven: .+
ROWS

# Without X, the line says what is missing in the session's own words: on
# Wayland, XWayland.
without_x() {  # without_x [VARIABLE=VALUE]: status 1 and one line, left in $work/err
  local got=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE "$@" "$work/copy/tolven" 2>"$work/err" || got=$?
  [ "$got" -eq 1 ] && [ "$(wc -l <"$work/err")" -eq 1 ]
}
for session in WAYLAND_DISPLAY=wayland-0 XDG_SESSION_TYPE=wayland; do
  check "$session, no DISPLAY: one line naming XWayland" without_x "$session"
  check "$session: ($(cat "$work/err"))" grep -q "^tolven: this Wayland session has no XWayland" "$work/err"
done
check "no session named, no DISPLAY: one line" without_x
check "that DISPLAY is not set ($(cat "$work/err"))" grep -q "^tolven: DISPLAY is not set: no X server" "$work/err"

# An installed program (a sample in share/tolvenar beside bin/) names the
# user's own data file, and a look makes nothing.
mkdir -p "$work/prefix/bin" "$work/prefix/share/tolvenar" "$work/home"
cp "$program" "$work/prefix/bin/"
cp "$sample" "$work/prefix/share/tolvenar/"
check "installed: --help names the user's data file" grep -q "^Data file: $work/home/data/tolvenar/tolvenar.dat$" \
  <(XDG_DATA_HOME="$work/home/data" "$work/prefix/bin/tolven" --help)
check "installed: and makes no folder" test ! -e "$work/home/data"
check "installed: without XDG_DATA_HOME, ~/.local/share" grep -q "^Data file: $work/home/.local/share/tolvenar/tolvenar.dat$" \
  <(env -u XDG_DATA_HOME HOME="$work/home" "$work/prefix/bin/tolven" --help)

# An installed prefix whose share/tolvenar/ lacks the sample is still an
# installed program's (also for root, who may write in bin/).
rm "$work/prefix/share/tolvenar/tolvenar.dat"
check "installed without its sample: --help names the user's data file" \
  grep -q "^Data file: $work/home/data/tolvenar/tolvenar.dat$" \
  <(XDG_DATA_HOME="$work/home/data" "$work/prefix/bin/tolven" --help)

# Output that cannot be written (a full disk, a closed stdout): status 1 and
# one line on stderr, as the GNU tools do.
for option in --help --version; do
  for output in full closed; do
    got=0
    if [ $output = full ]; then
      "$work/copy/tolven" $option >/dev/full 2>"$work/err" || got=$?
    else
      "$work/copy/tolven" $option >&- 2>"$work/err" || got=$?
    fi
    check "$option to a $output stdout: status 1 (got $got)" test "$got" -eq 1
    check "$option to a $output stdout: one line on stderr ($(head -c 80 "$work/err"))" \
      test "$(wc -l <"$work/err")" -eq 1 -a "$(grep -c '^tolven: ' "$work/err")" -eq 1
  done
done

# A copy in a folder the user may not write, without a data file there: the
# user's own folder too. (Root may write anywhere; this needs another user.)
if [ "$(id -u)" -eq 0 ]; then
  chmod 755 "$work"
  mkdir "$work/locked"
  cp "$program" "$work/locked/"
  check "a folder the user may not write: --help names the user's data file" \
    grep -q "^Data file: $work/home/data/tolvenar/tolvenar.dat$" \
    <(setpriv --reuid=nobody --regid="$(id -gn nobody)" --clear-groups \
      env XDG_DATA_HOME="$work/home/data" "$work/locked/tolven" --help)
fi

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
