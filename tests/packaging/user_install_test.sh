#!/usr/bin/env bash
# The per-user install as a new user meets it (scripts/install): the stripped
# program in the data folder, `tolven` on PATH, entries that start that copy
# and are tried only while it is there; and its uninstall, which removes all
# of it but the data file with the user's quotations.
#   user_install_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1 build=$2
program=unused help_pages=unused sample=unused
source "$(dirname "$0")/../support/x_session.sh"  # its checks and scratch folder; no server
id=org.tolvenar.Tolvenar
home="$work/home of a user"
folder=$home/.local/share/tolvenar
as_user() {
  env -i PATH="$home/.local/bin:/usr/bin:/bin" HOME="$home" TOLVEN_BUILD_DIR="$build" "$@"
}

as_user "$source_dir/scripts/install" >"$work/install.log"
check "the program is installed" test -x "$folder/tolven"
check "stripped, without the compiler's .comment" \
  bash -c "file '$folder/tolven' | grep -q ', stripped' && ! readelf -S '$folder/tolven' | grep -q '\.comment'"
check "tolven on PATH is the installed program" test "$(as_user bash -c 'command -v tolven')" = "$home/.local/bin/tolven"
check "and runs" grep -q '^tolven (Tolvenar) ' <(as_user tolven --version)
check "the sample is the data file" cmp -s "$source_dir/data/tolvenar.dat" "$folder/tolvenar.dat"
for entry in "$home/.config/autostart/$id.desktop" "$home/.local/share/applications/$id.desktop"; do
  check "$entry is valid" desktop-file-validate "$entry"
  check "it starts the installed copy" grep -qx "Exec=\"$folder/tolven\"" "$entry"
  check "and is tried only while that copy is there" grep -qx "TryExec=$folder/tolven" "$entry"
done
check "the icons are installed, the scalable one too" \
  test -f "$home/.local/share/icons/hicolor/16x16/apps/$id.png" -a -f "$home/.local/share/icons/hicolor/scalable/apps/$id.svg"

# The user's quotations, changed by hand, survive a second install and the uninstall.
printf '[config]\nr=1\n[data]\n1=Mine alone\n' >"$folder/tolvenar.dat"
cp "$folder/tolvenar.dat" "$work/mine"
as_user "$source_dir/scripts/install" >/dev/null
check "a second install keeps the data file" cmp -s "$work/mine" "$folder/tolvenar.dat"
as_user "$source_dir/scripts/install" --uninstall >"$work/uninstall.log"
check "--uninstall keeps the data file" cmp -s "$work/mine" "$folder/tolvenar.dat"
check "and says where it is" grep -q "$folder/tolvenar.dat" "$work/uninstall.log"
check "it leaves nothing else in the folder" test "$(ls -A "$folder")" = tolvenar.dat
check "no tolven on PATH" test ! -e "$home/.local/bin/tolven" -a ! -L "$home/.local/bin/tolven"
check "no entries" test -z "$(find "$home/.config/autostart" "$home/.local/share/applications" -type f)"
check "no icons" test -z "$(find "$home/.local/share/icons" -type f)"
# A file of the user's own named tolven in ~/.local/bin is never replaced.
rm -rf "$folder"
echo 'echo mine' >"$home/.local/bin/tolven"
as_user "$source_dir/scripts/install" >/dev/null
check "a tolven of the user's own on PATH is left alone" grep -qx 'echo mine' "$home/.local/bin/tolven"
as_user "$source_dir/scripts/install" --uninstall >/dev/null
check "and kept by --uninstall" grep -qx 'echo mine' "$home/.local/bin/tolven"
finish
