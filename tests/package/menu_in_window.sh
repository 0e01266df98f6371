#!/usr/bin/env bash
# Opens the game's window under a virtual X server once for each Exec line of its desktop entry
# (the plain entry and each action), as a desktop's menu would start it, and checks that the
# window shows the frame (the game launched, its first screen made with nothing missing), then
# that the game ends cleanly on SIGTERM.
# Exits 77 (skipped) where no virtual X server can be started.
# usage: menu_in_window.sh GAME DESKTOP_FILE
set -u
game="${1:?usage: menu_in_window.sh GAME DESKTOP_FILE}"
desktop="${2:?usage: menu_in_window.sh GAME DESKTOP_FILE}"
command -v xvfb-run >/dev/null || { echo "SKIPPED: xvfb-run is not installed (package xvfb)"; exit 77; }
xvfb-run -a -s "-screen 0 1280x1024x24" true >/dev/null 2>&1 || { echo "SKIPPED: Xvfb cannot start here"; exit 77; }
if [ "${MM_IN_XVFB:-}" != 1 ]; then
  MM_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$game" "$desktop"
fi

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
failed=0
while IFS= read -r exec; do
  read -r -a words <<<"$exec"
  log="$home/window.log"
  HOME="$home" XDG_DATA_HOME="$home/data" SDL_AUDIODRIVER=dummy \
    env -u MELLOWMUG_RESOURCES -C "$home" "$game" "${words[@]:1}" >"$log" 2>&1 &
  pid=$!
  shown=0
  # Up to 10 s for the window.
  for _ in $(seq 100); do
    grep -q 'window: "Mellowmug" frame 640x960 shown' "$log" && shown=1 && break
    sleep 0.1
  done
  kill -TERM "$pid" 2>/dev/null
  wait "$pid"
  code=$?
  if [ "$shown" != 1 ] || [ "$code" != 0 ] || grep -q '^mellowmug \(error\|warning\):' "$log"; then
    echo "FAILED: \"$exec\" in a window (exit code $code):"
    tail -10 "$log"
    failed=1
  else
    echo "in a window: $exec"
  fi
done < <(sed -n 's/^Exec=//p' "$desktop")
exit "$failed"
