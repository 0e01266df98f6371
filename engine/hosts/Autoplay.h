// Plays a script of player actions against the running game, naming nodes
// rather than pixels, and takes screenshots on the way. The language is
// described in docs/autoplay.md. A failed expectation stops the run with the
// line number and a screenshot.
#pragma once

#include "engine/hosts/AutoplayScript.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class CairoRenderer;
class HeadlessDriver;
class Node;
struct FingerPaths;

class Autoplay {
public:
    struct Result {
        bool ok = true;
        int line = 0;        // the failing line; 0 when ok or when the failure came after the last line
        std::string message; // "script:LINE: reason" when failed (or "script: reason")
        std::vector<std::string> shots;
    };

    // `shotsDir` receives NAME.png for every `shot NAME`, and fail-LINE.png on failure
    // (fail-end.png when a check fails once the script has run).
    Autoplay(HeadlessDriver& driver, std::string shotsDir);
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    // Parses a whole script; false with "name:LINE: reason" in `error` when a line is malformed.
    bool load(const std::string& text, const std::string& nameForMessages, std::string& error);
    bool loadFile(const std::string& path, std::string& error);
    Result run();
    // Off: `shot` lines take no picture (a run that only measures the game's logic).
    void setShotsEnabled(bool enabled) { _shotsEnabled = enabled; }

    // Called for `background` and `foreground` lines (the app's callbacks).
    void setBackgroundHandlers(std::function<void()> toBackground, std::function<void()> toForeground) {
        _toBackground = std::move(toBackground);
        _toForeground = std::move(toForeground);
    }

    // Told the name of every `shot` once its picture is saved (a window trace marks the tick there).
    void setShotListener(std::function<void(const std::string& name)> listener) {
        _shotListener = std::move(listener);
    }

    // The game's own checks: after every command, and once more when the script has run, each
    // is asked; an answer that is not empty fails the run there with that answer as the reason.
    void addCheck(std::function<std::string()> check) { _checks.push_back(std::move(check)); }

private:
    struct Commands; // the handler of each verb
    bool execute(const AutoplayCommand& c, std::string& failure);
    bool passesChecks(std::string& failure);
    void fail(Result& r, int line, const std::string& failure);
    bool shot(const std::string& name, std::string& failure);
    // Where a place is now; false (and why) when its node is not on screen.
    bool locate(const AutoplayPlace& place, Vec2& out, std::string& failure) const;
    // How far the finger at `fingerFrom` stands from the place the command aims (zero when it aims none).
    bool aimShift(const AutoplayCommand& c, Vec2 fingerFrom, Vec2& shift, std::string& failure) const;
    Node* nodeOnScreen(const std::string& name, std::string& failure) const;
    // Down, a move each tick, up, for two fingers at once; false when the second is not let through.
    bool playTwoFingers(const FingerPaths& paths, const std::string& nodeName, std::string& failure);

    HeadlessDriver& _driver;
    std::string _shotsDir;
    bool _shotsEnabled = true;
    std::string _name;
    std::vector<AutoplayCommand> _commands;
    std::vector<std::string> _shots;
    std::function<void()> _toBackground, _toForeground;
    std::function<void(const std::string&)> _shotListener;
    std::vector<std::function<std::string()>> _checks;
    bool _pressed = false; // the finger of press ... release is down at _fingerAt
    Vec2 _fingerAt;
    std::unique_ptr<CairoRenderer> _renderer; // made at the first shot
};

} // namespace eng
