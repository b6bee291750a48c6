#!/usr/bin/env bash
# The install and the packages as a distribution and a new user meet them:
# the files a DESTDIR install lays out, the validators of desktop entries,
# metainfo and man pages; a packager's build (scripts/package) configured
# with no test library to be found, its .deb under lintian and its .rpm
# under rpmlint; and the unpacked .deb run by an unprivileged user on a
# system-wide install.
#   package_test.sh SOURCE_DIR BUILD_DIR PREFIX LIBDIR AUTOSTART_DIR SAMPLE_DATA STRIPPED(0/1)
set -euo pipefail
source_dir=$1 build=$2 prefix=$3 libdir=$4 autostart=$5 sample=$6 stripped=$7
program=unused help_pages=unused
source "$(dirname "$0")/../support/x_session.sh"
id=org.tolvenar.Tolvenar

# --- A DESTDIR install.
DESTDIR="$work/root" cmake --install "$build" >/dev/null
root=$work/root$prefix
for file in bin/tolven "$libdir/tolvenar/tolven-atk.so" share/tolvenar/tolvenar.dat share/tolvenar/tolvenar-1000.html \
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
corners_alpha() {  # the alpha of an icon's four corners, 0 to 1
  identify -format '%[fx:p{0,0}.a] %[fx:p{w-1,0}.a] %[fx:p{0,h-1}.a] %[fx:p{w-1,h-1}.a]' "$1"
}
for size in 16 32 48 64 128 256; do
  icon=$icons/${size}x$size/apps/$id.png
  check "an icon of $size x $size" test "$(identify -format %wx%h "$icon")" = "${size}x$size"
  check "the $size-pixel icon's corners are transparent" test "$(corners_alpha "$icon")" = "0 0 0 0"
  check "the $size-pixel icon is not all transparent" \
    test "$(identify -format '%[fx:maxima.a]' "$icon")" = 1
done
# Whole multiples of a map drawn for the size: 48 is the 16-pixel drawing
# at three times, 256 the 32-pixel one at eight; nothing is blended.
for pair in 16:48 32:256; do
  convert "$icons/${pair%:*}x${pair%:*}/apps/$id.png" -sample "${pair#*:}x${pair#*:}" "$work/sampled.png"
  check "the ${pair#*:}-pixel icon is the ${pair%:*}-pixel one, enlarged" \
    test "$(compare -metric AE "$work/sampled.png" "$icons/${pair#*:}x${pair#*:}/apps/$id.png" null: 2>&1)" = 0
done
check "the 16-pixel icon is not the 32-pixel one shrunk (it keeps the face's eyes)" \
  test "$(convert "$icons/32x32/apps/$id.png" -sample 16x16 png:- |
    compare -metric AE - "$icons/16x16/apps/$id.png" null: 2>&1)" != 0
check "the icon has no colour beyond the pictures' palette" \
  test "$(convert "$icons/48x48/apps/$id.png" -unique-colors txt:- | tail -n +2 | wc -l)" -le 17
# The scalable icon draws the 32-pixel one's pixels: its squares, painted
# onto a grid, give the PNG's colours, transparent where it has none.
svg=$icons/scalable/apps/$id.svg
check "a scalable icon" test -f "$svg"
convert "$icons/32x32/apps/$id.png" txt:- >"$work/32.txt"
check "the scalable icon draws the 32-pixel icon" python3 - "$svg" "$work/32.txt" <<'PY'
import re, sys, xml.etree.ElementTree as tree
grid = [[None] * 32 for _ in range(32)]
for rect in tree.parse(sys.argv[1]).getroot():
    x, y, w = (int(rect.get(k)) for k in ("x", "y", "width"))
    for i in range(x, x + w):
        grid[y][i] = rect.get("fill").lower()
for line in open(sys.argv[2]):
    m = re.match(r"(\d+),(\d+): .*#([0-9A-F]{6})([0-9A-F]{2})", line)
    if m:
        x, y, colour, alpha = int(m[1]), int(m[2]), "#" + m[3].lower(), m[4]
        if grid[y][x] != (None if alpha == "00" else colour):
            sys.exit(f"({x}, {y}): {grid[y][x]} drawn, {colour}/{alpha} in the PNG")
PY
check "the copyright file names the MIT (Expat) licence" \
  grep -q '^License: Expat' "$root/share/doc/tolvenar/copyright"

# --- The validators.
for entry in "$root/share/applications/$id.desktop" "$work/root$autostart/$id.desktop"; do
  check "desktop-file-validate passes on $(basename "$(dirname "$entry")")/$id.desktop" \
    desktop-file-validate "$entry"
done
for entry in "$root/share/applications/$id.desktop" "$work/root$autostart/$id.desktop"; do
  check "$(basename "$(dirname "$entry")")/$id.desktop is tried only where tolven is installed" \
    grep -qx "TryExec=tolven" "$entry"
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

# --- A packager's configure: with the tests on (CMake's default) and off,
# it needs no test or benchmark library.
no_test_libraries=(-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON)
configure_plain() {
  cmake -S "$source_dir" -B "$work/plain" -DCMAKE_INSTALL_PREFIX=/usr "${no_test_libraries[@]}" \
    >"$work/plain.log" 2>&1 || { cat "$work/plain.log"; return 1; }
}
check "the plain configure succeeds without GoogleTest and Google Benchmark" configure_plain
check "and builds no test then" test "$(ctest --test-dir "$work/plain" -N | grep -c '^ *Test *#')" = 0

# --- The packager's build and its packages.
CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-4} \
  "$source_dir/scripts/package" "$work/package" "${no_test_libraries[@]}" >"$work/package.log" 2>&1 ||
  { tail -n 30 "$work/package.log"; check "scripts/package builds the packages" false; finish; }
deb=$(ls "$work"/package/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for library in libx11-6 libfontconfig1 libfreetype6; do
  check "the package depends on $library (found by dpkg-shlibdeps)" grep -q "$library" <<<"$depends"
done
# Every tag counts, the pedantic and the informative ones too; the package's
# own overrides say why a tag does not apply.
lintian_status=0
lintian --pedantic -I -E --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || lintian_status=$?
grep -vE '^(N: |running with root)' "$work/lintian.log" | grep -E '^[A-Z]: ' || true
check "lintian --pedantic -I -E shows no tag" test "$lintian_status" -eq 0 -a \
  "$(grep -cE '^[EWIPXC]: ' "$work/lintian.log")" = 0
check "the autostart entry is a conffile" grep -qx "$autostart/$id.desktop" \
  <(dpkg-deb -I "$deb" conffiles)
package_files=$(dpkg-deb -c "$deb")
check "the module lies in the library folder" grep -q "usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/tolvenar/tolven-atk.so" \
  <<<"$package_files"
version=$("$build/tolven" --version | sed -n 's/^tolven (Tolvenar) //p')
check "--version and the .deb name one version ($version)" test "$(dpkg-deb -f "$deb" Version)" = "$version"
check "the man page names it" grep -q "\"Tolvenar $version\"" <(zcat "$root/share/man/man1/tolven.1.gz" | head -n 1)
check "the metainfo's newest release is it" \
  test "$(grep -o '<release version="[^"]*"' "$root/share/metainfo/$id.metainfo.xml" | head -n 1)" = "<release version=\"$version\""
check "NEWS names it first" test "$(grep -m 1 '^Tolvenar [0-9]' "$source_dir/NEWS" | cut -d' ' -f2)" = "$version"
if command -v rpmlint >/dev/null && command -v rpmbuild >/dev/null; then
  rpm=$(ls "$work"/package/*.rpm)
  check "the .rpm names the version too" test "$(rpm -qp --qf '%{VERSION}' "$rpm")" = "$version"
  check "the .rpm has the licence" test "$(rpm -qp --qf '%{LICENSE}' "$rpm")" = MIT
  check "the .rpm requires fontconfig and FreeType" \
    test "$(rpm -qpR "$rpm" | grep -cE '^lib(fontconfig|freetype)\.so')" = 2
  check "the .rpm's autostart entry is a configuration file" grep -qx "$autostart/$id.desktop" \
    <(rpm -qpc "$rpm")
  check "the .rpm owns no folder of the system's" \
    bash -c "! rpm -qpl '$rpm' | grep -xE '/usr/share/(icons|man|applications|metainfo|locale(/[a-z_]+(/LC_MESSAGES)?)?)|/etc/xdg(/autostart)?'"
  rpmlint_status=0
  rpmlint -r "$source_dir/packaging/tolvenar.rpmlintrc" "$rpm" >"$work/rpmlint.log" 2>&1 || rpmlint_status=$?
  grep -E ': [EW]: ' "$work/rpmlint.log" || true
  check "rpmlint reports no error" test "$rpmlint_status" -eq 0 -a "$(grep -c ': E: ' "$work/rpmlint.log")" = 0
else
  echo "skipped: rpmlint or rpmbuild is not installed"
fi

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
