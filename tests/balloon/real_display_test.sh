#!/usr/bin/env bash
# The balloon hints of the real program on an X server under a window
# manager: resting the mouse shows one, two small moves hide it.
#   real_display_test.sh PROGRAM HELP_FOLDER SAMPLE_DATA
set -euo pipefail
program=$1 help_pages=$2 sample=$3
source "$(dirname "$0")/../support/x_session.sh"

aqua_box() {  # aqua_box X Y W H: the box "left top right bottom" of the aqua pixels in that part of the screen, or ""
  import -window root "$work/screen.png"
  convert "$work/screen.png" -crop "$3x$4+$1+$2" +repage -fill black +opaque "#00FFFF" \
    -fill white -opaque "#00FFFF" -format "%@" info: 2>/dev/null |
    awk -F'[x+]' -v x="$1" -v y="$2" '$1 > 0 {print x + $3, y + $4, x + $3 + $1, y + $4 + $2}'
}

# shadow_shows_through BEFORE AFTER X Y: along the 8 pixels from (X, Y), AFTER
# is black on every other one and shows what BEFORE had on the rest.
shadow_shows_through() {
  local i x got phase=1
  [ "$(pixel "$2" "$3" "$4")" = "srgb(0,0,0)" ] && phase=0
  for i in $(seq 0 7); do
    x=$(($3 + i))
    got=$(pixel "$2" "$x" "$4")
    if [ $((i % 2)) -eq $phase ]; then
      [ "$got" = "srgb(0,0,0)" ] || return 1
    else
      [ "$got" = "$(pixel "$1" "$x" "$4")" ] || return 1
    fi
  done
}

# rest_on_quote_window: the screen with the pointer away in before.png, then
# a rest on the quote window; sets box, and left top right bottom, of its balloon.
rest_on_quote_window() {
  xdotool mousemove 900 700
  sleep 0.3
  import -window root "$work/before.png"
  xdotool mousemove 500 350
  sleep 1
  box=$(aqua_box 450 100 500 300)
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
sleep 0.2
check "one small move leaves it" test -n "$(aqua_box 450 100 500 300)"
xdotool mousemove 504 351
sleep 0.3
check "a second one hides it" test -z "$(aqua_box 450 100 500 300)"
# Right of the face picture, whose glasses are aqua: where a balloon at the
# window or at the desktop point would stand.
xdotool mousemove 900 700
sleep 0.2
xdotool mousemove 500 350
sleep 1
check "back on the window after leaving it, a rest shows it again" test -n "$(aqua_box 450 100 500 300)"
xdotool mousemove 900 700
sleep 0.3
check "leaving the window for the desktop hides it" test -z "$(aqua_box 450 100 574 668)"
xdotool mousemove 500 350
sleep 0.1
xdotool mousemove 900 700
sleep 1
check "passing over the window without resting shows none" test -z "$(aqua_box 450 100 574 668)"

xdotool key ctrl+KP_Multiply
dialog=$(wait_for_window Configuration)
read -r ox oy _ < <(window_geometry "$dialog")
xdotool mousemove $((ox + 320)) $((oy + 38))
sleep 1
# Right of the face picture (its glasses are aqua), where the balloon's body stands.
check "a dialog control shows a hint (whose: the headless hint tests)" test -n "$(aqua_box $((ox + 340)) 0 400 $((oy + 40)))"
xdotool mousemove $((ox + 150)) $((oy - 10))
sleep 0.3
check "moving onto the dialog's title bar hides it" test -z "$(aqua_box $((ox + 340)) 0 400 $((oy + 40)))"
# --- Under a compositing manager the balloon looks the same.
xcompmgr >/dev/null 2>&1 &
pids+=($!)
sleep 0.5
wmctrl -c Configuration
sleep 0.5
rest_on_quote_window
check "composited: resting shows the balloon ($box)" test -n "$box"
check "composited: its dotted shadow shows the window beneath" \
  shadow_shows_through "$work/before.png" "$work/screen.png" $((right + 1)) $(((top + bottom) / 2))
finish
