# How a balloon looks on a real screen, for the display scripts: sourced
# after x_session.sh. `screenshot FILE` takes the screen (import on X; a
# Wayland session replaces it).
screenshot() { import -window root "$1"; }

aqua_box() {  # aqua_box X Y W H: the box "left top right bottom" of the aqua pixels in that part of the screen, or ""
  screenshot "$work/screen.png"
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

# top_corners_show_through BEFORE AFTER LEFT TOP RIGHT: the top corners of
# the box of a balloon above its pointer lie outside its rounded body; AFTER
# shows there what BEFORE had.
top_corners_show_through() {
  local x
  for x in "$3" $(($5 - 1)); do
    [ "$(pixel "$2" "$x" "$4")" = "$(pixel "$1" "$x" "$4")" ] || return 1
  done
}

# has_text IMAGE LEFT TOP RIGHT: dark pixels (the text) in the top of the
# balloon's body, within its outline.
has_text() {
  local dark
  dark=$(convert "$1" -crop "$(($4 - $2 - 16))x32+$(($2 + 8))+$(($3 + 8))" +repage \
    -threshold 30% txt:- | grep -c "#000000" || true)
  [ "$dark" -gt 40 ]
}

balloon_in() {  # balloon_in X Y W H: does a balloon show in that part of the screen? Sets box.
  box=$(aqua_box "$@")
  [ -n "$box" ]
}
no_balloon_in() { ! balloon_in "$@"; }
balloon_steady_in() {  # balloon_steady_in X Y W H: a balloon there, where the last look saw it
  local last=$box
  balloon_in "$@" && [ "$box" = "$last" ]
}
