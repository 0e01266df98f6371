#!/usr/bin/env bash
# The window's and sound's module (engine/platform/DesktopModule.h): a headless run loads neither it
# nor SDL2 nor SDL2_mixer; a game without its module, asked for a window, says why there is none and
# runs headless. (A window loading the module is window_under_xvfb.sh's.)
set -u
app="${1:?usage: desktop_module.sh PATH_TO_MELLOWMUG}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

# The files the dynamic loader loaded for a run of the command.
loaded() {
  LD_DEBUG=files LD_DEBUG_OUTPUT="$work/ld" "$@" >"$work/out" 2>&1
  local code=$?
  sed -n 's/.*file=\([^ ]*\) .*/\1/p' "$work"/ld.* | sort -u
  rm -f "$work"/ld.*
  return $code
}

libs=$(loaded env -u DISPLAY -u WAYLAND_DISPLAY "$app" --headless) ||
  fail "the headless run failed: $(tail -5 "$work/out")"
grep -q 'mellowmug-desktop' <<<"$libs" || grep -q 'libSDL2' <<<"$libs" &&
  fail "a headless run loaded $(grep 'mellowmug-desktop\|libSDL2' <<<"$libs" | tr '\n' ' ')"
grep -q 'libcairo' <<<"$libs" || fail "no loaded library seen (LD_DEBUG gave nothing?)"

# The game alone in a folder of its own, its resources where the build put them.
mkdir -p "$work/bin"
cp "$app" "$work/bin/mellowmug"
MELLOWMUG_RESOURCES="$(dirname "$app")/../res" DISPLAY=:4711 "$work/bin/mellowmug" >"$work/out" 2>&1 ||
  fail "the game without its module did not run headless: $(tail -5 "$work/out")"
grep -q "module cannot be loaded: .*mellowmug-desktop.so.*; running headless" "$work/out" ||
  fail "the game without its module did not say why it runs headless: $(cat "$work/out")"
grep -q "ran [0-9]* frames headless" "$work/out" || fail "no headless run: $(cat "$work/out")"
echo "passed"
