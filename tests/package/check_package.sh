#!/usr/bin/env bash
# Checks the Debian package scripts/package made, as a family's machine would take it: its fields
# (dpkg-deb -I: name, version, architecture, section, a dependency on the package of every library
# the game links, each with the version dpkg-shlibdeps found) and its files (dpkg-deb -c: the game
# in /usr/games, its resources in /usr/share/mellowmug/res exactly as the build made them, the
# desktop entry, metainfo, icons, manual page, copyright and changelog, all owned by root and
# nothing outside /usr); lintian with no error or warning; then, unpacked with dpkg -x, the desktop
# entry and metainfo validated, the manual page without a warning from man and the same as the
# game's --manual, the whole hot chocolate played headless with its resources found from the
# install place, and the menu's entry and actions run as their Exec lines say: headless, where
# the play button must lead into the hot chocolate or to the food choice and the toast, and in a
# window under Xvfb (where one can start).
# usage: tests/package/check_package.sh [DEB]   (default: the one in build-package/)
set -euo pipefail
source "$(dirname "$0")/../../scripts/setup.sh"
cd "$MM_ROOT"
mm_install_packages lintian appstream desktop-file-utils man-db xvfb xauth

debs=(build-package/mellowmug_*.deb)
deb="${1:-${debs[0]}}"
[ -f "$deb" ] || { echo "package check: no package (run scripts/package)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "package check: $*" >&2
  failures=$((failures + 1))
}

# ---- the fields
arch=$(dpkg --print-architecture)
version=$(sed -n 's/^project(Mellowmug VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = mellowmug ] || fail "Package is \"$(field Package)\""
[ "$(field Version)" = "$version" ] || fail "Version is \"$(field Version)\", the project's $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is \"$(field Architecture)\""
[ "$(basename "$deb")" = "mellowmug_${version}_${arch}.deb" ] || fail "the file is named $(basename "$deb")"
[ "$(field Section)" = games ] || fail "Section is \"$(field Section)\""
[ -n "$(field Description)" ] || fail "no description"
depends=", $(field Depends),"

root="$work/root"
dpkg -x "$deb" "$root"
game="$root/usr/games/mellowmug"
module="$root/usr/lib/games/mellowmug/mellowmug-desktop.so"
# Every library the game and its window's module link comes from a package it depends on, with a
# version.
while read -r soname; do
  owner=$(dpkg -S "*/$soname" 2>/dev/null | grep ":$arch: .*/$soname\$" | head -1 | cut -d: -f1)
  if [ -z "$owner" ]; then
    fail "no installed package holds $soname"
  elif ! grep -qF ", $owner (>= " <<<"$depends"; then
    fail "Depends lacks $owner (>= ...) for $soname: $depends"
  fi
done < <(objdump -p "$game" "$module" | awk '$1 == "NEEDED" { print $2 }' | sort -u)
objdump -p "$module" | grep -q 'NEEDED *libSDL2-2\.0\.so' || fail "the window's module does not link SDL2"
objdump -p "$game" | grep -q 'NEEDED *libSDL2' && fail "the game links SDL itself: a headless run would load it"
grep -q ', fonts-dejavu-core,' <<<"$depends" || fail "Depends lacks the font fonts-dejavu-core"

# ---- the files
dpkg-deb -c "$deb" >"$work/contents"
awk '$2 != "root/root" { print "  " $6 " is owned by " $2 }' "$work/contents" >"$work/owners"
[ -s "$work/owners" ] && fail "files not owned by root:"$'\n'"$(cat "$work/owners")"
awk '{ print $6 }' "$work/contents" | grep -v '^\./$\|^\./usr/' >"$work/outside" && fail "outside /usr: $(cat "$work/outside")"
grep -q '^-rwxr-xr-x .* \./usr/games/mellowmug$' "$work/contents" || fail "no executable /usr/games/mellowmug"
grep -q '^-rw-r--r-- .* \./usr/lib/games/mellowmug/mellowmug-desktop\.so$' "$work/contents" ||
  fail "no window's module /usr/lib/games/mellowmug/mellowmug-desktop.so"
for path in usr/share/applications/org.mellowmug.mellowmug.desktop \
  usr/share/metainfo/org.mellowmug.mellowmug.metainfo.xml usr/share/icons/hicolor/scalable/apps/mellowmug.svg \
  usr/share/man/man6/mellowmug.6.gz usr/share/doc/mellowmug/copyright usr/share/doc/mellowmug/changelog.gz; do
  grep -q "^-rw-r--r-- .* \./$path\$" "$work/contents" || fail "no file /$path"
done
# The icon the desktop entry names, at every size.
icon_name=$(sed -n 's/^Icon=//p' "$root/usr/share/applications/org.mellowmug.mellowmug.desktop" 2>/dev/null | head -1)
for size in 48 64 128 256; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/$icon_name.png"
  file "$icon" 2>/dev/null | grep -q "PNG image data, $size x $size," || fail "no ${size}x${size} icon \"$icon_name\""
done
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon_name.svg" ] || fail "no scalable icon \"$icon_name\""
# The resources exactly as the build made them.
(cd build-release/res && find studio android -type f | sort) >"$work/built"
(cd "$root/usr/share/mellowmug/res" && find . -type f | sed 's|^\./||' | sort) >"$work/packaged"
diff -q "$work/built" "$work/packaged" >/dev/null ||
  fail "the resources differ from build-release/res:"$'\n'"$(diff "$work/built" "$work/packaged" | head -20)"

# ---- lintian
if ! lintian --fail-on error,warning "$deb" >"$work/lintian" 2>&1; then
  fail "lintian:"$'\n'"$(grep -E '^[EW]: ' "$work/lintian")"
fi

# ---- the desktop entry, the metainfo and the manual page
desktop="$root/usr/share/applications/org.mellowmug.mellowmug.desktop"
desktop-file-validate "$desktop" >"$work/desktop" 2>&1 || fail "desktop-file-validate:"$'\n'"$(cat "$work/desktop")"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.mellowmug.mellowmug.metainfo.xml" >"$work/appstream" 2>&1 ||
  fail "appstreamcli validate:"$'\n'"$(cat "$work/appstream")"
# The metainfo with the desktop entry and icons it names, as installed.
appstreamcli validate-tree --no-net "$root" >"$work/appstream-tree" 2>&1 ||
  fail "appstreamcli validate-tree:"$'\n'"$(cat "$work/appstream-tree")"
man_page="$root/usr/share/man/man6/mellowmug.6.gz"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$man_page" 2>&1 >/dev/null || true)
[ -z "$warnings" ] || fail "man warns about the manual page:"$'\n'"$warnings"
cmp -s <(gzip -dc "$man_page") <("$game" --manual) || fail "the manual page is not what the game's --manual says"

# The game as installed: run from elsewhere, with a home of its own, no resource folder given.
run_game() {
  local name="$1"
  shift
  local home="$work/home/$name"
  mkdir -p "$home"
  (cd "$home" && HOME="$home" XDG_DATA_HOME="$home/data" XDG_PICTURES_DIR="$home/pictures" \
    env -u MELLOWMUG_RESOURCES -u DISPLAY -u WAYLAND_DISPLAY "$game" "$@" >"$work/$name.log" 2>&1)
}

# ---- the whole hot chocolate, played from the package
script=tests/e2e/hotchocolate.play
# shellcheck disable=SC2046 # the flags are words
if run_game hotchocolate --headless $(sed -n 's/^# flags://p' "$script") --play "$MM_ROOT/$script" \
  --shots "$work/shots"; then
  [ "$(find "$work/shots" -name '*.png' | wc -l)" -eq "$(grep -c '^shot ' "$script")" ] ||
    fail "the packaged game did not take every shot of $script"
  ls "$work/home/hotchocolate/pictures/Mellowmug/"*.jpg >/dev/null 2>&1 || fail "no photo in the album"
else
  fail "the packaged game did not play $script:"$'\n'"$(tail -20 "$work/hotchocolate.log")"
fi

# ---- the menu: the entry and each action as its Exec line says
# "GROUP<tab>EXEC" for the entry and each action.
awk '/^\[/ { group = $0 } /^Exec=/ { sub(/^Exec=/, ""); print group "\t" $0 }' "$desktop" >"$work/menu"
grep -q '^\[Desktop Action hotchocolate\]' "$desktop" && grep -q '^Name=Hot chocolate$' "$desktop" ||
  fail "no action \"Hot chocolate\""
grep -q '^\[Desktop Action toast\]' "$desktop" && grep -q '^Name=Toast$' "$desktop" || fail "no action \"Toast\""
grep -q '^Actions=hotchocolate;toast;$' "$desktop" || fail "the entry does not offer its two actions"
# A config file that names the other food: the actions' own flags win.
printf 'next-layer = ChooseLayer\n' >"$work/toast.conf"
printf 'next-layer = HotchocolateAddIngredients\n' >"$work/hotchocolate.conf"
n=0
while IFS=$'\t' read -r group exec; do
  read -r -a words <<<"$exec"
  [ "${words[0]}" = mellowmug ] || fail "$group runs ${words[0]}, not mellowmug"
  case "$group" in
    "[Desktop Entry]") plays=play_opens_hotchocolate config=() ;;
    "[Desktop Action hotchocolate]") plays=play_opens_hotchocolate config=(--config "$work/toast.conf") ;;
    "[Desktop Action toast]") plays=play_opens_food_choice config=(--config "$work/hotchocolate.conf") ;;
    *) fail "an Exec line in $group, which the check does not know" && continue ;;
  esac
  n=$((n + 1))
  run_game "menu-$n" "${words[@]:1}" "${config[@]}" --headless --play "$MM_ROOT/tests/package/$plays.play" \
    --shots "$work/menu-shots-$n" || fail "$group ($exec):"$'\n'"$(tail -5 "$work/menu-$n.log")"
done <"$work/menu"
[ "$n" -eq 3 ] || fail "the entry and its two actions have $n Exec lines"

# In a window, under a virtual X server: each Exec line opens the game's window.
if bash tests/package/menu_in_window.sh "$game" "$desktop" >"$work/window" 2>&1; then
  window=", the menu's entry and actions in a window"
else
  [ $? -eq 77 ] && window=" ($(cat "$work/window"))" || fail "the menu in a window:"$'\n'"$(cat "$work/window")"
fi

if [ "$failures" -gt 0 ]; then
  echo "package check: $failures failures in $deb" >&2
  exit 1
fi
echo "package check: $deb is sound (fields, files, lintian, desktop entry, metainfo, manual page," \
  "the hot chocolate played from the package, the menu's entry and actions headless${window})"
