#!/usr/bin/env bash
# The install and the Debian package as a distribution and a new user meet
# them: the files a DESTDIR install lays out, the validators of desktop
# entries, metainfo and man pages, the .deb under lintian, and the unpacked
# package run by an unprivileged user on a system-wide install.
#   package_test.sh BUILD_DIR PREFIX AUTOSTART_DIR SAMPLE_DATA STRIPPED(0/1)
set -euo pipefail
build=$1 prefix=$2 autostart=$3 sample=$4 stripped=$5
program=unused help_pages=unused
source "$(dirname "$0")/../support/x_session.sh"
id=org.tolvenar.Tolvenar

# --- A DESTDIR install.
DESTDIR="$work/root" cmake --install "$build" >/dev/null
root=$work/root$prefix
for file in bin/tolven lib/tolvenar/tolven-atk.so share/tolvenar/tolvenar.dat share/tolvenar/tolvenar-1000.html \
  share/tolvenar/tolvenar-1002.html share/tolvenar/tolvenar.css \
  share/applications/$id.desktop share/metainfo/$id.metainfo.xml share/man/man1/tolven.1.gz \
  share/doc/tolvenar/copyright share/doc/tolvenar/changelog.gz; do
  check "installs $file" test -f "$root/$file"
done
check "installs the autostart entry in $autostart" test -f "$work/root$autostart/$id.desktop"
check "the program is executable" test -x "$root/bin/tolven"
if [ "$stripped" = 1 ]; then
  check "and stripped" bash -c "file '$root/bin/tolven' | grep -q ', stripped'"
fi
check "the sample is the project's" cmp -s "$sample" "$root/share/tolvenar/tolvenar.dat"
icons=$root/share/icons/hicolor
for size in 16 32 48 64 128 256; do
  check "an icon of $size x $size" test "$(identify -format %wx%h "$icons/${size}x$size/apps/$id.png")" = "${size}x$size"
done
# Nearest neighbour: whole multiples repeat or drop pixels, nothing is blended.
for size in 16 64 256; do
  convert "$icons/32x32/apps/$id.png" -sample "${size}x$size" "$work/sampled.png"
  check "the $size-pixel icon is the 32-pixel one, resampled" \
    test "$(compare -metric AE "$work/sampled.png" "$icons/${size}x$size/apps/$id.png" null: 2>&1)" = 0
done
check "the icon has no colour beyond the pictures' palette" \
  test "$(convert "$icons/48x48/apps/$id.png" -unique-colors txt:- | tail -n +2 | wc -l)" -le 16
check "the copyright file names the MIT (Expat) licence" \
  grep -q '^License: Expat' "$root/share/doc/tolvenar/copyright"

# --- The validators.
for entry in "$root/share/applications/$id.desktop" "$work/root$autostart/$id.desktop"; do
  check "desktop-file-validate passes on $(basename "$(dirname "$entry")")/$id.desktop" \
    desktop-file-validate "$entry"
done
entry=$root/share/applications/$id.desktop
check "the entry names the installed icon" grep -qx "Icon=$id" "$entry"
check "the entry's Settings action starts the dialog" \
  bash -c "sed -n '/^\[Desktop Action Settings\]/,\$p' '$entry' | grep -qx 'Exec=tolven --config'"
check "appstreamcli validate --no-net passes" \
  appstreamcli validate --no-net "$root/share/metainfo/$id.metainfo.xml"
check "the metainfo launches the desktop entry" grep -q ">$id.desktop</launchable>" \
  "$root/share/metainfo/$id.metainfo.xml"
man_out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/share/man/man1/tolven.1.gz" 2>&1 >/dev/null)
check "man --warnings renders the page clean${man_out:+: $man_out}" test -z "$man_out"
for section in SYNOPSIS OPTIONS FILES ENVIRONMENT "EXIT STATUS" "DATA FILE" SETTINGS; do
  check "the man page has $section" grep -q "^$section" <(MANWIDTH=80 man -l "$root/share/man/man1/tolven.1.gz" 2>/dev/null)
done

# --- The .deb.
cpack -G DEB -B "$work/deb" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; check "cpack -G DEB builds the package" false; finish; }
deb=$(ls "$work"/deb/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for library in libx11-6 libfontconfig1 libfreetype6; do
  check "the package depends on $library" grep -q "$library" <<<"$depends"
done
# lintian fails on an error tag, and when it cannot check at all; warnings
# are shown (docs/packaging.md explains any that is left).
lintian_status=0
lintian --no-tag-display-limit "$deb" >"$work/lintian.log" 2>&1 || lintian_status=$?
grep -E '^[EW]: ' "$work/lintian.log" || true
check "lintian reports no error" test "$lintian_status" -eq 0
check "the autostart entry is a conffile" grep -qx "$autostart/$id.desktop" \
  <(dpkg-deb -I "$deb" conffiles)

# --- The unpacked package, owned by root, run by an unprivileged user.
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: a root-owned install run by another user needs root"
  finish
  exit 0
fi
chmod 755 "$work"
start_server
dpkg -x "$deb" "$work/system"
chown -R root:root "$work/system"
installed=$work/system/usr
sample_sum=$(sha256sum <"$installed/share/tolvenar/tolvenar.dat")
user=nobody
group=$(id -gn "$user")
mkdir -p "$work/home"
chown "$user:$group" "$work/home"
as_user() {  # in place of the shell that runs it, so that $! is the program
  exec setpriv --reuid="$user" --regid="$group" --clear-groups \
    env -i PATH="$work/bin:/usr/bin:/bin" HOME="$work/home" DISPLAY="$DISPLAY" "$@"
}
check "the user may not write the installed program's folder" \
  bash -c "! setpriv --reuid=$user --regid=$group --clear-groups test -w '$installed/bin'"
check "--help names the user's own data file" grep -qx "Data file: $work/home/.local/share/tolvenar/tolvenar.dat" \
  <(as_user "$installed/bin/tolven" --help)
chmod 777 "$work/bin" "$work"  # the viewer stand-in writes its notes there
(as_user "$installed/bin/tolven") &
pid=$!
pids+=("$pid")
window_of() { window=$(xdotool search --pid "$1" 2>/dev/null | head -n 1) && [ -n "$window" ]; }
window=
wait_until "$patience" window_of "$pid" || true
check "xdotool search --pid finds the quote window" test -n "$window"
user_file=$work/home/.local/share/tolvenar/tolvenar.dat
check "the user's data file appears" test -f "$user_file"
check "owned by the user" test "$(stat -c %U "$user_file")" = "$user"
check "as a copy of the sample but for the next quotation" \
  cmp -s <(sed 's/^r=.*/r=/' "$user_file") <(sed 's/^r=.*/r=/' "$installed/share/tolvenar/tolvenar.dat")
check "r advanced there" grep -qx 'r=2' <(tr -d '\r' <"$user_file")
xdotool key --window "$window" F1
wait_until "$patience" test -s "$work/opened" || true
check "F1 opens the installed help page of the quote window" \
  test "$(cat "$work/opened" 2>/dev/null)" = "Tolvenar Help: The quote window"
wait "$pid"
check "the installed sample stays unchanged" test "$sample_sum" = "$(sha256sum <"$installed/share/tolvenar/tolvenar.dat")"
check "nothing was added to the installed folders" \
  test -z "$(find "$work/system" -newer "$deb" -type f)"
(as_user "$installed/bin/tolven") &
pid=$!
pids+=("$pid")
wait_until "$patience" window_of "$pid" || true
kill "$pid"
check "the next start goes on from the user's file" grep -qx 'r=3' <(tr -d '\r' <"$user_file")
finish
