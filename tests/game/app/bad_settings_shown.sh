#!/bin/sh
# A bad setting's bytes come back in the refusal escaped: a terminal control (ESC) from a config
# file never reaches the terminal, a line of a file is cut, and the game still refuses (exit 2).
# Argument: the game's executable.
set -u
game="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
esc=$(printf '\033')
printf 'ads = %s[2Jcleared\nnext-layer = \377\376\n' "$esc" >"$dir/bad.cfg"
out=$("$game" --headless --config "$dir/bad.cfg" 2>&1)
rc=$?
printf '%s\n' "$out"
[ "$rc" -eq 2 ] || { echo "exit $rc, not 2"; exit 1; }
case "$out" in *"$esc"*) echo "an ESC reached the terminal"; exit 1 ;; esac
printf '%s' "$out" | grep -q 'not "\\x1b\[2Jcleared"' || { echo "no escaped ESC"; exit 1; }
printf '%s' "$out" | grep -q 'not "\\xff\\xfe"' || { echo "no escaped stray bytes"; exit 1; }
# A script line of 5,000 letters is cut in the refusal.
awk 'BEGIN { s = ""; for (i = 0; i < 5000; i++) s = s "x"; print s }' >"$dir/long.play"
out=$("$game" --headless --play "$dir/long.play" 2>&1)
[ "${#out}" -lt 400 ] || { echo "a line of 5,000 letters came back ${#out} long"; exit 1; }
exit 0
