#!/usr/bin/env bash
# The balloon hints of the real program on an X server under a window
# manager: resting the mouse shows one, two small moves hide it.
#   real_display_test.sh PROGRAM HELP_FOLDER SAMPLE_DATA
set -euo pipefail
program=$1 help_pages=$2 sample=$3
source "$(dirname "$0")/../support/x_session.sh"
source "$(dirname "$0")/balloon_looks.sh"

# rest_on_quote_window: the screen with the pointer away in before.png, then
# a rest on the quote window; sets box, and left top right bottom, of its
# balloon, whose picture is left in screen.png.
rest_on_quote_window() {
  xdotool mousemove 900 700
  wait_until "$patience" no_balloon_in 450 100 574 668 || true
  import -window root "$work/before.png"
  xdotool mousemove 500 350
  box=
  wait_until "$patience" balloon_steady_in 450 100 500 300 || box=
  read -r left top right bottom <<<"${box:-0 0 0 0}"
}

start_server
start_window_manager
install_copy run
printf '[config]\nr=1\nt=20\n[data]\n1=Hello\n' >"$work/run/tolvenar.dat"
"$work/run/tolven" &
pids+=($!)
wait_for_window "Tolvenar v1.0" >/dev/null

rest_on_quote_window
check "resting on the quote window shows an aqua balloon ($box)" test -n "$box"
check "above and to the right of the cursor" test "$left" -ge 500 -a "$bottom" -le 350 -a "$left" -lt 520
# The shadow beyond the body's right side: black on every other pixel.
row=$(( (top + bottom) / 2 ))
dots=$(convert "$work/screen.png" -crop 8x1+$((right + 1))+$row +repage txt:- | grep -c "#000000" || true)
check "with a dotted shadow beside it ($dots of 8 black)" test "$dots" -eq 4
check "through which the window beneath shows" \
  shadow_shows_through "$work/before.png" "$work/screen.png" $((right + 1)) "$row"
cp "$work/screen.png" "$work/quote-hint.png"
xdotool mousemove 502 350
check "one small move leaves it" holds_for 0.3 balloon_in 450 100 500 300
xdotool mousemove 504 351
check "a second one hides it" wait_until "$patience" no_balloon_in 450 100 500 300
# Right of the face picture, whose glasses are aqua: where a balloon at the
# window or at the desktop point would stand.
xdotool mousemove 900 700
sleep 0.2  # away a moment: nothing shows that the program has seen it go
xdotool mousemove 500 350
check "back on the window after leaving it, a rest shows it again" \
  wait_until "$patience" balloon_in 450 100 500 300
xdotool mousemove 900 700
check "leaving the window for the desktop hides it" wait_until "$patience" no_balloon_in 450 100 574 668
xdotool mousemove 500 350
sleep 0.1  # passing over: a tenth of a second, shorter than the hint's pause
xdotool mousemove 900 700
check "passing over the window without resting shows none" holds_for 1 no_balloon_in 450 100 574 668

xdotool key ctrl+KP_Multiply
dialog=$(wait_for_window Configuration)
read -r ox oy _ < <(window_geometry "$dialog")
xdotool mousemove $((ox + 320)) $((oy + 38))
# Right of the face picture (its glasses are aqua), where the balloon's body stands.
check "a dialog control shows a hint (whose: the headless hint tests)" \
  wait_until "$patience" balloon_in $((ox + 340)) 0 400 $((oy + 40))
xdotool mousemove $((ox + 150)) $((oy - 10))
check "moving onto the dialog's title bar hides it" \
  wait_until "$patience" no_balloon_in $((ox + 340)) 0 400 $((oy + 40))
# --- Under a compositing manager the balloon looks the same.
xcompmgr >/dev/null 2>&1 &
pids+=($!)
# It owns the compositing selection through a window of its name.
check "a compositing manager runs" \
  wait_until "$patience" bash -c "xdotool search --name '^xcompmgr\$' >/dev/null"
wmctrl -c Configuration
check "the dialog closes" wait_until "$patience" window_gone Configuration
rest_on_quote_window
check "composited: resting shows the balloon ($box)" test -n "$box"
check "composited: its dotted shadow shows the window beneath" \
  shadow_shows_through "$work/before.png" "$work/screen.png" $((right + 1)) $(((top + bottom) / 2))
# --- Under picom with its shadows on: none of its shadows falls round the
# balloon, which draws its own.
kill "${pids[-1]}"
picom --config /dev/null --backend xrender --shadow --no-fading-openclose >/dev/null 2>&1 &
pids+=($!)
check "picom runs" wait_until "$patience" bash -c "xdotool search --name '^picom\$' >/dev/null"
rest_on_quote_window
check "picom: resting shows the balloon ($box)" test -n "$box"
check "picom: its dotted shadow shows the window beneath" \
  shadow_shows_through "$work/before.png" "$work/screen.png" $((right + 1)) $(((top + bottom) / 2))
check "picom: above its rounded corners no shadow of picom's falls" \
  top_corners_show_through "$work/before.png" "$work/screen.png" "$left" $((top - 12)) "$right"
finish
