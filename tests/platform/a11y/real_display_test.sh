#!/usr/bin/env bash
# The program as a screen reader meets it: a private session bus, the AT-SPI
# registry with assistive technology switched on, the real program on Xvfb
# and an AT-SPI client reading its tree and hearing its events; then buses
# that fail in every way, which must change nothing the user sees.
#   real_display_test.sh PROGRAM MODULE HELP_PAGES SAMPLE_DATA LIBDIR
set -euo pipefail
program=$1 module=$2 help_pages=$3 sample=$4 libdir=$5
here=$(dirname "$0")
source "$here/../../support/x_session.sh"
source "$here/a11y_session.sh"
told_in_order() {  # told_in_order EVENTS FIRST THEN: a line THEN comes after a line FIRST
  awk -v a="$2" -v b="$3" '$0 == a { seen = 1 } seen && $0 == b { found = 1 } END { exit !found }' "$1"
}

start_server 1600x1200  # room for a device scale of 2
start_session_bus
start_status_service
wait_until "$patience" accessibility_on || true

# --- The quote window: an alert titled as the window, reading the quotation as shown.
while IFS='|' read -r stored shown; do
  start_program quote "[config]\nr=1\nt=20\n[data]\n1=$stored\n"
  wait_for_window "Tolvenar v1.0" >/dev/null
  check "listed on the desktop while the window is up ($stored)" client wait present 5
  client tree >"$work/tree" || true
  check "an alert titled \"Tolvenar v1.0\" reads \"$shown\"" \
    grep -qxF "  alert|Tolvenar v1.0|$shown||active,enabled,sensitive,showing,visible|\"F1\" to see help file.\\nQuillstone Software\\nElin Marsh" "$work/tree"
  check "its label reads the same" grep -qF "label|$shown|$shown|" "$work/tree"
  xdotool key Escape
  wait "$pid" || true
  check "gone from the desktop when it closes ($stored)" client wait absent 5
done <<'CASES'
Plain words.|Plain words.
Fish && chips, &Underlined|Fish & chips, Underlined
Ça va — 日本語の引用|Ça va — 日本語の引用
An unexamined life is not worth living, said the old man, and he went back to his bench in the sun.|An unexamined life is not worth living, said the old man, and he went back to his bench in the sun.
CASES

# --- Announced when it appears: a reader listening already hears the alert.
/usr/bin/python3 "$here/at_client.py" listen 4 >"$work/announced.events" 2>"$work/listening" &
listener=$!
wait_until "$patience" test -s "$work/listening" || true
start_program announced '[config]\nr=1\nt=3\n[data]\n1=Hello\n'
wait "$listener" || true
wait "$pid" || true
check "the new window is announced" grep -qx "window:create|alert|Tolvenar v1.0|0" "$work/announced.events"
check "and activated" grep -qx "window:activate|alert|Tolvenar v1.0|0" "$work/announced.events"

# --- A reader hears every key first, and the keys it takes never reach the program.
start_program keys '[config]\nr=1\nt=20\n[data]\n1=Hello\n'
wait_for_window "Tolvenar v1.0" >/dev/null
client wait present 5 || true
client keys 3 Escape a Escape >"$work/quote.keys" 2>/dev/null || true
for heard in 'press|a' 'release|a' 'press|Escape' 'release|Escape'; do
  check "the reader hears $heard in the quote window" grep -qx "$heard" "$work/quote.keys"
done
check "Escape, taken by the reader, leaves the quote window up" window_shown "Tolvenar v1.0"
xdotool key Escape
check "Escape closes it once nobody takes it" wait_until "$patience" window_gone "Tolvenar v1.0"
wait "$pid" || true

# --- A reader that never answers holds a key only as long as the bridge waits for it.
/usr/bin/python3 "$here/at_client.py" keys-stall 3 >/dev/null 2>"$work/stalling" &
stalling=$!
pids+=("$stalling")
wait_until "$patience" test -s "$work/stalling" || true
start_program stalled '[config]\nr=1\nt=20\n[data]\n1=Hello\n'
wait_for_window "Tolvenar v1.0" >/dev/null
client wait present 5 || true
started=$(date +%s%3N)
xdotool key Escape
wait "$pid" || true
took=$(($(date +%s%3N) - started))
check "Escape, offered to a reader that never answers, still closes the window ($took ms)" \
  test "$took" -lt 1500
kill "$stalling"
wait "$stalling" || true

# --- Started to configure, the dialog is told as activated, then its focused time field.
client listen 5 >"$work/config.events" 2>"$work/listening-config" &
listener=$!
wait_until "$patience" test -s "$work/listening-config" || true
start_program config '[config]\nr=1\nt=17\n[data]\n1=Hello\n' --config
wait "$listener" || true
check "--config: the dialog's activation, then the focus in its time field" told_in_order \
  "$work/config.events" 'window:activate|dialog|Configuration|0' 'object:state-changed:focused|spin button|Timer ( in seconds )|1'
xdotool key alt+F4
wait_until "$patience" window_gone Configuration || true
xdotool key Escape
wait "$pid" || true

# --- The dialog: its controls after the data file, and changes made with the keyboard.
start_program dialog '[config]\nr=1\nt=17\nccb=1\nccb2=0\n[data]\n1=Hello\n'
wait_for_window "Tolvenar v1.0" >/dev/null
client wait present 5 || true
client listen 3 ctrl+KP_Multiply >"$work/dialog-open.events" || true
wait_for_window Configuration >/dev/null
check "opened with Ctrl+NumPad*, the dialog's activation, then the focus in its time field" told_in_order \
  "$work/dialog-open.events" 'window:activate|dialog|Configuration|0' 'object:state-changed:focused|spin button|Timer ( in seconds )|1'
check "a modal dialog titled Configuration, its contact lines its description" \
  wait_until "$patience" tree_shows "$work/dialog-tree" -E \
  '^  dialog\|Configuration\|\|\|active,.*modal.*\|E-Mail: support@example\.com\\nor\\nquillstone@example\.org\\nMail: Quillstone\\n27 Lantern Hill Road\\nMarrowby, VT 05999$'
check "the quote window beneath it is not active" grep -qE '^  alert\|Tolvenar v1.0\|Hello\|\|showing,visible\|' "$work/dialog-tree"
check "\"Cycle\" is checked after ccb=1" grep -qE '^    check box\|Cycle\|\|\|checkable,checked,enabled,focusable,' "$work/dialog-tree"
check "\"Cycle Color\" is not after ccb2=0" grep -qE '^    check box\|Cycle Color\|\|\|checkable,enabled,focusable,' "$work/dialog-tree"
check "the spin button, named by its label, holds t=17 within 3 and 60, focused" \
  grep -qE '^    spin button\|Timer \( in seconds \)\|17\|17 3 60\|editable,enabled,focusable,focused,.*\|Range: 3 to 60$' "$work/dialog-tree"
check "the labels read their text" grep -qF '    label|Timer ( in seconds )|Timer ( in seconds )|' "$work/dialog-tree"
check "the spin button is labelled by the label" \
  test "$(client relations 'spin button' 'Timer ( in seconds )')" = 'labelled-by|label|Timer ( in seconds )'
check "which is the label for it" \
  test "$(client relations label 'Timer ( in seconds )')" = 'label-for|spin button|Timer ( in seconds )'
check "the frame preview says what a click does" \
  grep -qF '    image||||enabled,focusable,sensitive,showing,visible|Click on either side to\ncycle through colors.' "$work/dialog-tree"
check "the face picture too" \
  grep -qF '    image||||enabled,focusable,sensitive,showing,visible|Click to cycle through\nthe available bitmaps.' "$work/dialog-tree"
client keys 3 Down Down Right >"$work/dialog.keys" 2>/dev/null || true
check "the reader hears the keys pressed in the dialog" grep -qx 'press|Right' "$work/dialog.keys"
check "Down, taken by the reader, leaves the time at 17" \
  tree_shows "$work/dialog-tree" -E '^    spin button\|Timer \( in seconds \)\|17\|'
client listen 4 End BackSpace BackSpace 5 >"$work/typing.events" || true
check "emptying the field is heard as its last digit removed" \
  grep -qxF 'object:text-changed:delete|spin button|Timer ( in seconds )|0|7' "$work/typing.events"
check "typing into it as the digit inserted" \
  grep -qxF 'object:text-changed:insert|spin button|Timer ( in seconds )|0|5' "$work/typing.events"
check "the emptied field is never heard as the value 3" \
  test "$(grep -c '^object:property-change:accessible-value|spin button|.*|3$' "$work/typing.events")" -eq 0
client listen 3 Up Tab space >"$work/dialog.events" || true
check "Up on the spin edit is heard as a new value" \
  grep -qx 'object:property-change:accessible-value|spin button|Timer ( in seconds )|0|6' "$work/dialog.events"
check "Tab is heard as the focus moving to \"Cycle\"" \
  grep -qx 'object:state-changed:focused|check box|Cycle|1' "$work/dialog.events"
check "Space is heard as \"Cycle\" unchecked" \
  grep -qx 'object:state-changed:checked|check box|Cycle|0' "$work/dialog.events"
check "a reader clicks the frame preview" client click $'Click on either side to\ncycle through colors.'
check "and \"Cycle Color\"" client click "Cycle Color"
check "which the tree shows checked then" wait_until "$patience" \
  tree_shows "$work/dialog-tree" -F '    check box|Cycle Color|||checkable,checked,'
client listen 2 alt+F4 >"$work/return.events" || true
check "back from the dialog, the quote window is told as activated" \
  grep -qx 'window:activate|alert|Tolvenar v1.0|0' "$work/return.events"
for stored in t=6 f=2 ccb=0 ccb2=1; do
  check "what the keys and clicks changed is what the dialog stores: $stored" \
    wait_until "$patience" grep -qx "$stored" "$work/dialog/tolvenar.dat"
done
xdotool key Escape
wait "$pid" || true
check "the program says nothing with a reader listening" test ! -s "$work/dialog.out"

# --- A balloon hint is a tooltip; Escape is the same close as the countdown's, early.
start_program escape '[config]\nr=1\nc=3\nt=20\nface=4\nccb=1\nf=2\nccb2=1\n[data]\n1=Hello\n'
quote=$(wait_for_window "Tolvenar v1.0")
read -r qx qy _ < <(window_geometry "$quote")
client listen 2 "mousemove $((qx + 200)) $((qy + 100))" >"$work/balloon.events" || true
check "the first balloon hint of the run is told as showing" grep -qxF \
  'object:state-changed:showing|tool tip|"F1" to see help file.\nQuillstone Software\nElin Marsh|1' "$work/balloon.events"
check "the balloon hint is a tooltip reading the hint" wait_until "$patience" tree_shows "$work/hint-tree" \
  -F '  tool tip|"F1" to see help file.\nQuillstone Software\nElin Marsh|"F1" to see help file.\nQuillstone Software\nElin Marsh||'
started=$(date +%s%3N)
xdotool key Escape
wait "$pid" || true
took=$(($(date +%s%3N) - started))
check "Escape closes the quote window at once ($took ms)" test "$took" -lt 1000
check "and stores what the countdown's close stores" \
  grep -qz 'r=2.*t=20.*face=5.*ccb=1.*f=3.*ccb2=1' <(tr '\n' ' ' <"$work/escape/tolvenar.dat")

# --- Where the windows stand, in the screen's pixels, at device scales 1 and 2.
for scale in 1 2; do
  GDK_SCALE=$scale start_program "scale$scale" '[config]\nr=1\nt=20\n[data]\n1=Hello\n'
  quote=$(wait_for_window "Tolvenar v1.0")
  client wait present 5 || true
  check "at scale $scale the alert stands where its window is ($(window_geometry "$quote"))" \
    test "$(client extents alert)" = "$(window_geometry "$quote")"
  xdotool key Escape
  wait "$pid" || true
done

# --- Installed, the module lies in the library folder's tolvenar/ beside the
# program's bin/.
mkdir -p "$work/installed/bin" "$work/installed/$libdir/tolvenar"
cp "$program" "$work/installed/bin/"
cp "$module" "$work/installed/$libdir/tolvenar/"
printf '[config]\nr=1\nt=20\n[data]\n1=Hello\n' >"$work/installed/bin/tolvenar.dat"
"$work/installed/bin/tolven" &
pid=$!
pids+=("$pid")
wait_for_window "Tolvenar v1.0" >/dev/null
check "installed, it is listed too" client wait present 5
xdotool key Escape
wait "$pid" || true

# --- Buses that fail: the program starts, shows and closes as always, silently.
/usr/bin/python3 "$here/at_client.py" silent "$work/silent.sock" >/dev/null &
pids+=($!)
wait_until "$patience" test -S "$work/silent.sock" || true
for case in "no session bus" "a session bus that never answers" \
  "a dead accessibility bus" "an accessibility bus that never answers"; do
  case $case in
    "no session bus") unset DBUS_SESSION_BUS_ADDRESS; export XDG_RUNTIME_DIR=$work/empty; mkdir -p "$XDG_RUNTIME_DIR" ;;
    "a session bus that never answers") export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/silent.sock" ;;
    "a dead accessibility bus") status_bus "unix:path=$work/nothing-here" ;;
    "an accessibility bus that never answers") status_bus "unix:path=$work/silent.sock" ;;
  esac
  started=$(date +%s%3N)
  start_program failing '[config]\nr=1\nt=3\n[data]\n1=Hello\n'
  shown=$(wait_for_window "Tolvenar v1.0" || true)
  status=0
  wait "$pid" || status=$?
  took=$(($(date +%s%3N) - started))
  check "$case: the window shows" test -n "$shown"
  check "$case: it closes after its 3 seconds ($took ms)" test "$took" -ge 3000 -a "$took" -lt 3800
  check "$case: exits 0 and prints nothing" test "$status" -eq 0 -a ! -s "$work/failing.out"
done
finish
