#!/usr/bin/env bash
# Writes the template of the program's texts (tolvenar.pot) from what the
# program shows: the texts of its sources (Translated, ForTranslation), the captions and
# hints of its form descriptions, the desktop entry and the metainfo.
#   po/make_pot.sh [OUTPUT]         (default po/tolvenar.pot)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
output=$(realpath -m "${1:-$repo/po/tolvenar.pot}")
cd "$repo"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The forms' captions and hints, each on its own line of a copy of the form.
forms=$(git ls-files '*.form' 2>/dev/null || find . -name '*.form' -printf '%P\n')
for form in $forms; do
  mkdir -p "$scratch/$(dirname "$form")"
  awk -f po/form_texts.awk "$form" >"$scratch/$form"
done

sources=$( (git ls-files 'app/*.[ch]*' 'config/*.[ch]*' 'balloon/*.[ch]*' 'store/*.[ch]*' 'platform/*.[ch]*' \
  2>/dev/null || find app config balloon store platform -name '*.[ch]*') |
  xargs grep -lE 'Translated\(|ForTranslation\(' | grep -v '^platform/rtl/translation' | sort)
common=(--from-code=UTF-8 --package-name=tolvenar --msgid-bugs-address=developers@tolvenar.org
        --sort-by-file --no-wrap)
xgettext "${common[@]}" -C --keyword=Translated --keyword=ForTranslation --flag=Printf:1:c-format --add-comments=TRANSLATORS: \
  -D "$scratch" -D "$repo" -o "$scratch/program.pot" $sources $forms
xgettext "${common[@]}" -o "$scratch/desktop.pot" packaging/org.tolvenar.Tolvenar.desktop
xgettext "${common[@]}" -o "$scratch/metainfo.pot" packaging/org.tolvenar.Tolvenar.metainfo.xml
msgcat --no-wrap --sort-by-file -o "$output" "$scratch/program.pot" "$scratch/desktop.pot" \
  "$scratch/metainfo.pot"
