#!/usr/bin/env bash
# The catalogues against what the program shows today: every text of the
# sources, the forms, the desktop entry and the metainfo is translated in
# each language (none missing, none fuzzy), the printf patterns keep their
# placeholders, and the merged desktop entry and metainfo are valid.
#   catalogues_test.sh SOURCE_DIR DESKTOP_ENTRY METAINFO
set -euo pipefail
source_dir=$1 entry=$2 metainfo=$3
source "$(dirname "$0")/../support/x_session.sh"  # $work, check and finish; no server

"$source_dir/po/make_pot.sh" "$work/tolvenar.pot"
check "the template has the forms' texts" grep -qx 'msgid "Cycle Color"' "$work/tolvenar.pot"
check "and the sources'" grep -qx 'msgid "the help cannot be shown: %s"' "$work/tolvenar.pot"
check "and the desktop entry's" grep -qx 'msgid "Quotation at Login"' "$work/tolvenar.pot"
for language in $(grep -v '^#' "$source_dir/po/LINGUAS"); do
  po=$source_dir/po/$language.po
  check "$language: every text translated" msgcmp "$po" "$work/tolvenar.pot"
  check "$language: placeholders kept" msgfmt --check -o /dev/null "$po"
  check "$language: the desktop entry has it" grep -q "^Comment\[$language\]=" "$entry"
  check "$language: the metainfo has it" grep -q "xml:lang=\"$language\"" "$metainfo"
done
check "the merged desktop entry is valid" desktop-file-validate "$entry"
check "the merged metainfo is valid" appstreamcli validate --no-net --pedantic "$metainfo"
finish
