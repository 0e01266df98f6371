#!/usr/bin/env python3
"""Plays an autoplay script in the real window through xdotool, tick for tick with the headless run.

usage: window_replay.py GAME SCRIPT WORKDIR   (inside an X server: DISPLAY set)

The headless run plays SCRIPT as the window's mouse and keys would (--window-trace) and writes its
screenshots; the window is opened in lockstep (--lockstep) and the trace is replayed into it with
xdotool: the mouse moves and buttons, the arrow keys of the tilt, Escape, and F12 for each tick. At
each shot the window is told to show its frame (F9), an X screenshot of it is taken (xwd) and
compared with the headless shot of the same tick (ImageMagick's compare). Fails when a shot
differs, the window misses a tick, or the window logs an error or a warning.
"""
import os
import re
import shutil
import subprocess
import sys
import time

# Pixels whose colour differs from the headless shot by more than FUZZ, and how many may.
FUZZ = "2%"
MOST_DIFFERING = 0
# The F12 presses of one xdotool key command.
KEYS_PER_COMMAND = 400


def fail(message, log=None):
    print("FAILED: " + message)
    if log and os.path.exists(log):
        print("--- window output (last lines):")
        with open(log, errors="replace") as f:
            print("".join(f.readlines()[-20:]), end="")
    sys.exit(1)


def script_flags(script):
    with open(script) as f:
        for line in f:
            if line.startswith("# flags:"):
                return line[len("# flags:"):].split()
    return []


def home_env(work, name):
    """An environment whose writable folders are the run's own."""
    home = os.path.join(work, name + "-home")
    env = dict(os.environ, HOME=home, XDG_DATA_HOME=home + "/data", XDG_CONFIG_HOME=home + "/config",
               XDG_PICTURES_DIR=home + "/pictures", SDL_AUDIODRIVER="dummy")
    env.pop("MELLOWMUG_LOG_INPUT", None)
    return env


class Window:
    """The game's window in lockstep, its output in a log that is read as it grows."""

    def __init__(self, game, flags, work):
        self.log = os.path.join(work, "window.log")
        self.out = open(self.log, "w")
        self.proc = subprocess.Popen([game, *flags, "--lockstep"], stdout=self.out, stderr=subprocess.STDOUT,
                                     env=home_env(work, "window"), cwd=work)
        self.seen = ""
        self.reader = open(self.log, errors="replace")

    def await_line(self, pattern, seconds=20):
        deadline = time.monotonic() + seconds
        while True:
            self.seen += self.reader.read()
            match = re.search(pattern, self.seen, re.M)
            if match:
                self.seen = self.seen[match.end():]
                return match
            if self.proc.poll() is not None:
                fail("the window ended (exit code %d) while waiting for /%s/" % (self.proc.returncode, pattern),
                     self.log)
            if time.monotonic() > deadline:
                fail("no line /%s/ from the window" % pattern, self.log)
            time.sleep(0.002)

    def close(self):
        self.proc.terminate()
        code = self.proc.wait(timeout=20)
        self.out.close()
        with open(self.log, errors="replace") as f:
            text = f.read()
        if code != 0:
            fail("the window's exit code is %d" % code, self.log)
        bad = [l for l in text.splitlines() if re.match(r"mellowmug (error|warning):", l)]
        if bad:
            fail("the window logged:\n" + "\n".join(bad[:10]), self.log)


def xdotool(*args):
    return subprocess.run(["xdotool", *args], check=True, capture_output=True, text=True).stdout


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    game, script, work = sys.argv[1:]
    name = os.path.splitext(os.path.basename(script))[0]
    flags = script_flags(script)
    headless_shots = os.path.join(work, "headless")
    window_shots = os.path.join(work, "window")
    os.makedirs(window_shots, exist_ok=True)
    trace_path = os.path.join(work, "trace")

    started = time.monotonic()
    run = subprocess.run([game, "--headless", *flags, "--play", script, "--shots", headless_shots,
                          "--window-trace", trace_path], env=home_env(work, "headless"), cwd=work,
                         capture_output=True, text=True)
    if run.returncode != 0:
        fail("the headless run of %s as the window's mouse and keys:\n%s" % (name, run.stderr[-3000:]))
    recorded = time.monotonic()

    with open(trace_path) as f:
        trace = f.read().split("\n")
    frame = re.fullmatch(r"window-trace frame (\d+)x(\d+)", trace[0])
    if not frame:
        fail("the trace does not start with its frame")
    width, height = frame.groups()

    window = Window(game, flags, work)
    window.await_line(r'window: "Mellowmug" frame %sx%s shown at %sx%s$' % (width, height, width, height))
    wid = xdotool("search", "--sync", "--name", "^Mellowmug$").split()[0]
    geometry = dict(l.split("=") for l in xdotool("getwindowgeometry", "--shell", wid).split())
    left, top = int(geometry["X"]), int(geometry["Y"])
    xdotool("windowfocus", "--sync", wid)

    ticks = 0
    shots = []
    comparisons = []
    segment = []

    def press(keys):
        for k in range(0, len(keys), KEYS_PER_COMMAND):
            segment.extend(["key", "--delay", "0", *keys[k:k + KEYS_PER_COMMAND]])

    def play_segment():
        if segment:
            xdotool(*segment)
            segment.clear()

    for line in trace[1:]:
        words = line.split()
        if not words:
            continue
        verb = words[0]
        if verb == "move":
            segment.extend(["mousemove", str(left + int(words[1])), str(top + int(words[2]))])
        elif verb in ("down", "up"):
            segment.extend(["mousedown" if verb == "down" else "mouseup", "1" if words[1] == "left" else "3"])
        elif verb == "key":
            press([words[1]])
        elif verb == "tick":
            ticks += int(words[1])
            press(["F12"] * int(words[1]))
        elif verb == "shot":
            press(["F9"])
            play_segment()
            shown = int(window.await_line(r"window: lockstep tick (\d+) shown$").group(1))
            if shown != ticks:
                fail("the window showed tick %d for the shot %s of tick %d" % (shown, words[1], ticks), window.log)
            xwd = os.path.join(window_shots, words[1] + ".xwd")
            subprocess.run(["xwd", "-id", wid, "-silent", "-out", xwd], check=True)
            comparisons.append((words[1], subprocess.Popen(
                ["compare", "-metric", "AE", "-fuzz", FUZZ, os.path.join(headless_shots, words[1] + ".png"), xwd,
                 "null:"], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)))
            shots.append(words[1])
        else:
            fail("unknown trace line: " + line)
    play_segment()
    replayed = time.monotonic()
    window.close()

    differing = []
    for shot, proc in comparisons:
        _, err = proc.communicate()
        try:
            count = int(float(err.split()[0]))
        except (IndexError, ValueError):
            fail("cannot compare the shot %s: %s" % (shot, err.strip()))
        if count > MOST_DIFFERING:
            differing.append("%s (%d pixels)" % (shot, count))
            subprocess.run(["compare", "-fuzz", FUZZ, os.path.join(headless_shots, shot + ".png"),
                            os.path.join(window_shots, shot + ".xwd"), os.path.join(window_shots, shot + "-diff.png")],
                           capture_output=True)
    if differing:
        fail("the window drew %d of %d shots unlike the headless run (diffs in %s): %s"
             % (len(differing), len(shots), window_shots, ", ".join(differing)))
    shutil.rmtree(window_shots)  # a frame's worth of pixels for each shot
    print("window played %s through xdotool to its end: %d ticks, %d shots as the headless run drew them "
          "(recorded in %.1f s, replayed in %.1f s)" % (name, ticks, len(shots), recorded - started,
                                                         replayed - recorded))


if __name__ == "__main__":
    main()
