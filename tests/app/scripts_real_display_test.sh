#!/usr/bin/env bash
# Quotations in other scripts on a real X server: a mixed quotation (Hebrew,
# Chinese, emoji) shows in colour and wraps inside the balloon, and the
# desktop's Xft settings are honoured (no anti-aliasing when it says so).
#   scripts_real_display_test.sh PROGRAM HELP_PAGES SAMPLE_DATA
set -euo pipefail
program=$1 help_pages=$2 sample=$3

source "$(dirname "$0")/../support/x_session.sh"

# The quote label's box on the screen: the window stands at (307, 302).
label_box=321x131+371+318
quote="שלום עולם — 学而时习之，不亦说乎？有朋自远方来，不亦乐乎？人不知而不愠，不亦君子乎？ 😀🌈"

shoot_quote() {  # shoot_quote LABEL: starts a fresh install and saves the label's pixels
  local label=$1
  install_copy "$label"
  printf '[config]\nr=1\nc=1\nt=3\n[data]\n1=%s\n' "$quote" >"$work/$label/tolvenar.dat"
  "$work/$label/tolven" &
  local pid=$!
  wait_for_window "Tolvenar v1.0" >/dev/null || { check "$label: the window appears" false; return; }
  # Painted: the frame, drawn with the quotation in one picture, shows.
  wait_until "$patience" screen_pixel_is 314 309 "srgb(255,0,0)" || true
  import -window root -crop "$label_box" +repage "$work/$label.png"
  wait "$pid"
}

colours() {  # the distinct colours of an image, one "r,g,b" a line
  convert "$1" -depth 8 txt:- | sed -n 's/.*srgb(\([0-9,]*\)).*/\1/p' | sort -u
}

# The system's rules decide anti-aliasing themselves here (10-yes-antialias.conf),
# and a rule outranks the desktop's setting, as in every Xft program. So
# both starts read the system's configuration without the rules that
# mention it: the desktop's setting then fills what they leave unsaid.
mkdir -p "$work/fontconfig/conf.d"
cp /etc/fonts/fonts.conf "$work/fontconfig/"
for rule in /etc/fonts/conf.d/*; do
  grep -q antialias "$rule" || ln -s "$(readlink -f "$rule")" "$work/fontconfig/conf.d/"
done
export FONTCONFIG_PATH=$work/fontconfig

start_server
shoot_quote plain
check "an emoji is drawn in colour (a pixel far redder than blue)" \
  test "$(colours "$work/plain.png" | awk -F, '$1 > $3 + 60' | wc -l)" -gt 0
rows=$(convert "$work/plain.png" -fill white -opaque "srgb(128,128,128)" -trim info: | awk '{print $3}')
check "the quotation wraps over more than two lines inside the label ($rows)" \
  test "${rows#*x}" -gt 40
check "the text is anti-aliased by default" \
  test "$(colours "$work/plain.png" | grep -cv -e '^128,128,128$' -e '^0,0,128$')" -gt 20

# The desktop turns anti-aliasing off: the Latin and Hebrew text is drawn in
# whole pixels of navy then (the emoji keep their colours). A client stays
# connected, so the server keeps the resources between the programs.
xmessage -geometry 20x20+1000+740 "keeps the server" &
pids+=($!)
wait_until "$patience" window_shown xmessage || true
echo "Xft.antialias: 0" | xrdb -nocpp -merge
shoot_quote crisp
grey_blends=$(colours "$work/crisp.png" | awk -F, '$1 == $2 && $3 > $1 && $1 > 5 && $1 < 120' | wc -l)
plain_blends=$(colours "$work/plain.png" | awk -F, '$1 == $2 && $3 > $1 && $1 > 5 && $1 < 120' | wc -l)
check "Xft.antialias: 0 is honoured ($plain_blends navy blends before, $grey_blends after)" \
  test "$grey_blends" -eq 0 -a "$plain_blends" -gt 0

finish
