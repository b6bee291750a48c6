#!/usr/bin/env bash
# The program in the user's language: --help, the configuration dialog's
# title and the help page F1 opens, in German; catalogues found beside a
# copied program and under an installed one's share/locale. The German
# locale is generated into the test's own folder (LOCPATH), so the machine
# needs no locale installed; LANGUAGE over C.UTF-8 needs none at all.
#   language_test.sh PROGRAM HELP_FOLDER SAMPLE_DATA CATALOGUES
set -euo pipefail
program=$1 help_pages=$2 sample=$3 catalogues=$4

source "$(dirname "$0")/../support/x_session.sh"

install_copy copy
cp -r "$catalogues" "$work/copy/locale"
mkdir -p "$work/locales"
localedef -i de_DE -f UTF-8 "$work/locales/de_DE.UTF-8" 2>/dev/null
german=(env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LOCPATH="$work/locales" LANG=de_DE.UTF-8)

check "--help in German under LANG=de_DE.UTF-8" \
  grep -qx "Aufruf: tolven \[--config\]" <("${german[@]}" "$work/copy/tolven" --help)
check "and names the data file in German" \
  grep -qx "Datendatei: $work/copy/tolvenar.dat" <("${german[@]}" "$work/copy/tolven" --help)
check "LANGUAGE over C.UTF-8 needs no locale: French" \
  grep -q "^Utilisation" <(env -u LC_ALL LANG=C.UTF-8 LANGUAGE=fr "$work/copy/tolven" --help)
check "a language without a catalogue: English" \
  grep -q "^Usage: tolven" <(env -u LC_ALL LANG=C.UTF-8 LANGUAGE=it "$work/copy/tolven" --help)
check "LC_ALL=C: English whatever LANGUAGE says" \
  grep -q "^Usage: tolven" <(LC_ALL=C LANGUAGE=de "$work/copy/tolven" --help)
status=0
"${german[@]}" "$work/copy/tolven" extra 2>"$work/stderr" >/dev/null || status=$?
check "an error line in German, status 2 ($(head -n 1 "$work/stderr"))" \
  test "$status" -eq 2 -a "$(head -n 1 "$work/stderr")" = "tolven: unerwartetes Argument „extra“"

# An installed layout: the catalogues under share/locale beside bin/.
mkdir -p "$work/prefix/bin" "$work/prefix/share"
cp "$program" "$work/prefix/bin/"
cp -r "$catalogues" "$work/prefix/share/locale"
check "installed: the catalogues under share/locale" \
  grep -q "^Aufruf" <("${german[@]}" "$work/prefix/bin/tolven" --help)

# The dialog on a real X server, and F1 in it.
start_server
( "${german[@]}" PATH="$work/bin:$PATH" "$work/copy/tolven" --config ) &
pid=$!
dialog=$(wait_for_window "Einstellungen") || true
check "the configuration dialog's title in German" test -n "$dialog"
check "the quote window keeps the program's name" window_shown "Tolvenar v1.0"
if [ -n "$dialog" ]; then
  wait_until "$patience" has_focus "$dialog" || true
  import -window root "$work/dialog.png"
  xdotool key F1
  check "F1 opens the German help page" \
    wait_until "$patience" grep -qx "file://$work/copy/de/tolvenar-1002.html" "$work/calls"
  check "whose title is German ($(cat "$work/opened" 2>/dev/null))" \
    grep -qx "Tolvenar-Hilfe: Die Einstellungen" "$work/opened"
fi
kill "$pid" 2>/dev/null || true
finish
