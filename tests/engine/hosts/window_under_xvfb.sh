#!/usr/bin/env bash
# Starts the game's window under a virtual X server, clicks its centre and
# presses escape with xdotool, and checks that the app saw a touch at the
# centre of the design area and the back key, then ends cleanly on SIGTERM.
# Then plays each child-like script given through xdotool in the window to its
# end, tick for tick with its headless run, and compares every screenshot
# (window_replay.py).
# Exits 77 (skipped) where no virtual X server can be started.
set -u
app="${1:?usage: window_under_xvfb.sh PATH_TO_MELLOWMUG [SCRIPT.play...]}"
shift
scripts=("$@")
skip() { echo "SKIPPED: $*"; exit 77; }
command -v xvfb-run >/dev/null || skip "xvfb-run is not installed (package xvfb)"
command -v xdotool >/dev/null || skip "xdotool is not installed"
xvfb-run -a -s "-screen 0 1280x1024x24" true >/dev/null 2>&1 || skip "Xvfb cannot start here"
if [ ${#scripts[@]} -gt 0 ]; then
  command -v xwd >/dev/null || skip "xwd is not installed (package x11-apps)"
  command -v compare >/dev/null || skip "compare is not installed (package imagemagick)"
fi

if [ "${MM_IN_XVFB:-}" != 1 ]; then
  MM_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$app" "${scripts[@]}"
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT
# The replays' runs, shots and diffs stay here for a look after a failure.
work="$PWD/window-replay"
rm -rf "$work"
fail() { echo "FAILED: $*"; echo "--- app output:"; cat "$log"; exit 1; }
# Waits up to 10 s for a line in the app's output.
await() {
  for _ in $(seq 100); do grep -qF -- "$1" "$log" && return 0; sleep 0.1; done
  fail "no line \"$1\""
}

MELLOWMUG_LOG_INPUT=1 SDL_AUDIODRIVER=dummy "$app" >"$log" 2>&1 &
pid=$!
await 'window: "Mellowmug" frame 640x960 shown at 640x960'
wid=$(timeout 10 xdotool search --sync --name '^Mellowmug$' | head -1)
[ -n "$wid" ] || fail "no window named Mellowmug"

# The window shows the 640 x 960 frame unscaled: its centre is the design centre.
xdotool mousemove --window "$wid" 320 480 click 1
await "input: touch began 0 at (320.0, 480.0)"
await "input: touch ended 0 at (320.0, 480.0)"

xdotool windowfocus --sync "$wid"
xdotool key Escape
await "input: key back"

# M mutes and unmutes; F11 switches full screen on and off (without a window manager the
# X server leaves the window's size alone, so the letterbox is checked by resizing).
xdotool key m
await "window: sound off"
xdotool key m
await "window: sound on"
xdotool key F11
await "window: full screen on"
xdotool key F11
await "window: full screen off"
# A window of another shape shows the frame letterboxed (bars of 180 pixels left and right):
# a click 64 pixels right of the left bar and 96 below the top is design point (64, 864).
xdotool windowsize --sync "$wid" 1000 960
sleep 0.3
xdotool mousemove --window "$wid" 244 96 click 1
for _ in $(seq 100); do [ "$(grep -c 'input: touch ended 0' "$log")" -ge 2 ] && break; sleep 0.1; done
grep 'input: touch began 0' "$log" | tail -1 | grep -qE 'at \((63|64|65)\.[0-9], (863|864|865)\.[0-9]\)' ||
  fail "the click in the letterboxed window is not where the frame is shown"

kill -TERM "$pid"
wait "$pid"
code=$?
[ "$code" -eq 0 ] || fail "exit code $code"
grep -qF "window: closed" "$log" || fail "the app did not report the window closed"
[ "$(grep -c 'input: touch began' "$log")" -eq 2 ] || fail "two clicks did not give two touches"

# A phone-sized frame does not fit the 1024-pixel-high screen: the window is scaled
# down to 473 x 1024 and a click at its centre still lands at the centre of the
# visible world, which the game fits to 640 x 1386.67 points on this frame.
: >"$log"
MELLOWMUG_LOG_INPUT=1 SDL_AUDIODRIVER=dummy "$app" --frame 1080x2340 >"$log" 2>&1 &
pid=$!
await 'frame 1080x2340 shown at 473x1024'
wid=$(timeout 10 xdotool search --sync --name '^Mellowmug$' | head -1)
xdotool mousemove --window "$wid" 236 512 click 1
await "input: touch ended 0"
grep -qE 'touch began 0 at \(3(19|20|21)\.[0-9], (692|693|694)\.[0-9]\)' "$log" || fail "the click is not at the centre"
kill -TERM "$pid"
wait "$pid" || fail "exit code $?"
echo "window answered a click and the back key, at both frame sizes"

# The child-like runs, played in the window as the headless run played them.
for script in "${scripts[@]}"; do
  mkdir -p "$work/$(basename "$script" .play)"
  python3 "$(dirname "$0")/window_replay.py" "$app" "$script" "$work/$(basename "$script" .play)" ||
    { echo "(the runs, shots and diffs: $work)"; exit 1; }
done
rm -rf "$work"
