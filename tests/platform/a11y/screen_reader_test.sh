#!/usr/bin/env bash
# The program with the real screen reader: Orca on a private desktop, its
# speech captured through speech-dispatcher by a generic output module that
# appends each utterance to a file. Orca is started as a plain process and
# stopped by its pid (never with --replace, which stops every Orca of the
# user on the machine); as Orca refuses to start beside another of the same
# user, the test is skipped (77) while one runs.
#   screen_reader_test.sh PROGRAM MODULE HELP_PAGES SAMPLE_DATA
set -euo pipefail
program=$1 module=$2 help_pages=$3 sample=$4
here=$(dirname "$0")
for needed in orca speech-dispatcher /usr/lib/speech-dispatcher-modules/sd_generic; do
  command -v "$needed" >/dev/null || { echo "skipped: $needed is not installed"; exit 77; }
done
if pgrep -u "$(id -u)" -x orca >/dev/null; then
  echo "skipped: another Orca of this user runs, and Orca will not start beside it"
  exit 77
fi
source "$here/../../support/x_session.sh"

spoken=$work/spoken
said() { grep -qF -- "$1" "$spoken" 2>/dev/null; }  # said TEXT: has Orca spoken it?
said_again() { [ "$(grep -cF -- "$1" "$spoken" 2>/dev/null)" -ge 2 ]; }  # said_again TEXT: twice?

export XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$work/speech/modules" "$work/orca" \
  "$XDG_RUNTIME_DIR/speech-dispatcher"
start_server
dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$work/bus" 4>"$work/bus.pid"
pids+=("$(cat "$work/bus.pid")")
export DBUS_SESSION_BUS_ADDRESS=$(cat "$work/bus")
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
pids+=($!)

# Speech that goes to the file: the audio the server sets up anyway goes to
# libao's null device.
cat >"$work/speech/speechd.conf" <<EOF
AddModule "capture" "sd_generic" "capture.conf"
DefaultModule capture
LanguageDefaultModule "en" "capture"
AudioOutputMethod "libao"
EOF
cat >"$work/speech/modules/capture.conf" <<EOF
GenericExecuteSynth "printf '%s\\\\n' \\'\$DATA\\' >>$spoken"
AddVoice "en" "MALE1" "capture"
GenericLanguage "en" "en" "utf-8"
EOF
echo default_driver=null >"$work/.libao"
HOME=$work speech-dispatcher --run-single --timeout 0 --config-dir "$work/speech" \
  --communication-method unix_socket --socket-path "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" \
  --log-dir "$work" >/dev/null 2>&1 &
pids+=($!)

orca --user-prefs "$work/orca" --debug-file "$work/orca.debug" >"$work/orca.out" 2>&1 &
orca=$!
pids+=("$orca")
check "Orca speaks through the capture" wait_until 30 said "Screen reader on"

install_copy reader
cp "$module" "$work/reader/"
printf '[config]\nr=1\nt=20\n[data]\n1=The unexamined life is not worth living.\n' >"$work/reader/tolvenar.dat"
"$work/reader/tolven" >"$work/reader.out" 2>&1 &
pid=$!
pids+=("$pid")
wait_for_window "Tolvenar v1.0" >/dev/null
check "the quotation is spoken as the window appears" \
  wait_until "$patience" said "The unexamined life is not worth living."

# Orca's desktop layout takes the keypad while Num Lock is off (flat review):
# with it on, Ctrl+NumPad* is the program's.
xdotool key Num_Lock
wait_until "$patience" said "num lock on" || true
xdotool key ctrl+KP_Multiply
wait_for_window Configuration >/dev/null || true
check "the keys pressed in the program reach Orca, which echoes them" said "star"
check "the dialog is spoken as it opens" wait_until "$patience" said "Configuration dialog"
check "then its focused time field, by its label's name" \
  wait_until "$patience" said "Timer ( in seconds ) 20 spin button"
xdotool key alt+F4
check "back from the dialog, the quote window is spoken again" \
  wait_until "$patience" said_again "alert Tolvenar v1.0"
xdotool key Escape
wait "$pid" || true

kill "$orca"
{ wait "$orca"; } 2>/dev/null || true
[ "$failures" -eq 0 ] || { echo "--- spoken:"; cat "$spoken"; }
finish
