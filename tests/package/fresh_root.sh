#!/usr/bin/env bash
# Installs the Debian package into a fresh Debian 12 root, as a family's machine would: a minimal
# system made anew by debootstrap from Debian's packages in build-debian12/root, then
# apt-get install ./mellowmug_....deb with its dependencies, mellowmug run headless by a
# player's account from the menu's PATH (the hot chocolate played through, a photo in the album),
# and apt-get remove, after which no file of the package is left and autoremove takes the
# dependencies away again. Needs root and Debian's packages; slow (about a minute, most of it
# downloading), so scripts/test does not run it.
# usage: tests/package/fresh_root.sh [DEB]   (default: the one in build-package/)
set -euo pipefail
source "$(dirname "$0")/../../scripts/setup.sh"
cd "$MM_ROOT"
mm_install_packages debootstrap
debs=(build-package/mellowmug_*.deb)
deb="${1:-${debs[0]}}"
[ -f "$deb" ] || { echo "fresh root: no package (run scripts/package)" >&2; exit 1; }

dir="$MM_ROOT/build-debian12"
root="$dir/root"
# A run that was stopped may have left /proc mounted there: never removed through.
if mountpoint -q "$root/proc" 2>/dev/null; then umount "$root/proc"; fi
rm -rf --one-file-system "$dir"
mkdir -p "$dir"
echo "fresh root: debootstrap of Debian 12 into $root"
debootstrap --variant=minbase bookworm "$root" >"$dir/debootstrap.log" 2>&1 ||
  { tail -20 "$dir/debootstrap.log" >&2; exit 1; }
chroot "$root" useradd --create-home --shell /bin/bash player
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
mount -t proc proc "$root/proc"
trap 'umount "$root/proc"' EXIT
in_root() { chroot "$root" "$@"; }
as_player() { chroot "$root" su --login player --command "$1"; }

# What the system holds before: its packages and its files outside the player's home.
files() { in_root find / -xdev \( -path /home -o -path /tmp -o -path /var/cache -o -path /var/lib/apt/lists \
  -o -path /var/log \) -prune -o -print | sort; }
in_root dpkg-query -W -f '${Package}\n' | sort >"$dir/packages-before"
files >"$dir/files-before"

cp "$deb" "$root/tmp/"
in_root apt-get update -qq
DEBIAN_FRONTEND=noninteractive in_root apt-get install -y -qq "/tmp/$(basename "$deb")" >"$dir/apt.log" 2>&1 ||
  { tail -20 "$dir/apt.log" >&2; exit 1; }
echo "fresh root: installed with $(($(in_root dpkg-query -W -f '${Package}\n' | wc -l) - $(wc -l <"$dir/packages-before"))) packages"

# The player runs it as the menu would: by name, found through the login PATH (/usr/games).
cp tests/e2e/hotchocolate.play "$root/tmp/"
as_player 'command -v mellowmug'
as_player 'mellowmug --version && mellowmug --headless' | tail -2
as_player 'mellowmug --headless --seed 2027 --play /tmp/hotchocolate.play --shots /tmp/shots >/tmp/play.log 2>&1' ||
  { tail -20 "$root/tmp/play.log" >&2; exit 1; }
echo "fresh root: played the hot chocolate: $(ls "$root/tmp/shots" | wc -l) shots, photos:" \
  "$(ls "$root/home/player/Pictures/Mellowmug/" | tr "\n" " ")"
as_player 'ls /usr/share/man/man6/mellowmug.6.gz /usr/share/applications/org.mellowmug.mellowmug.desktop'

apt_quiet() {
  DEBIAN_FRONTEND=noninteractive in_root apt-get -y -qq "$@" >>"$dir/apt.log" 2>&1 || { tail -20 "$dir/apt.log" >&2; exit 1; }
}
apt_quiet remove mellowmug
left=$(files | comm -13 "$dir/files-before" - | grep -v '^/var/lib/dpkg/\|^/var/lib/apt/\|^/var/cache/' || true)
left_ours=$(grep -i mellowmug <<<"$left" || true)
status=$(in_root dpkg-query -W -f '${Status}' mellowmug 2>/dev/null || echo "not installed")
echo "fresh root: after apt-get remove, mellowmug is \"$status\"; files of it left: ${left_ours:-none}"
apt_quiet autoremove
# apt keeps what the packages left recommend (dbus, fonts, the X utilities recommend one another).
kept=$(in_root dpkg-query -W -f '${Package}\n' | sort | comm -13 "$dir/packages-before" - | tr '\n' ' ')
echo "fresh root: autoremove took the dependencies away but for what they recommend of one another: ${kept:-none}"
[ -z "$left_ours" ] && [ "$status" != "install ok installed" ]
