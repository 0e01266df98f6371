// Plays a script of player actions against the running game, naming nodes
// rather than pixels, and takes screenshots on the way. The language is
// described in docs/autoplay.md. A failed expectation stops the run with the
// line number and a screenshot.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {

class CairoRenderer;
class HeadlessDriver;

class Autoplay {
public:
    struct Command {
        int line = 0;
        std::vector<std::string> words;
    };
    struct Result {
        bool ok = true;
        int line = 0;        // the failing line, 0 when ok
        std::string message; // "script:LINE: reason" when failed
        std::vector<std::string> shots;
    };

    // `shotsDir` receives NAME.png for every `shot NAME`, and fail-LINE.png on failure.
    Autoplay(HeadlessDriver& driver, std::string shotsDir);
    ~Autoplay();

    // Parses a whole script; false with "name:LINE: reason" in `error` when a line is malformed.
    bool load(const std::string& text, const std::string& nameForMessages, std::string& error);
    bool loadFile(const std::string& path, std::string& error);
    Result run();

    // Called for `background` and `foreground` lines (the app's callbacks).
    void setBackgroundHandlers(std::function<void()> toBackground, std::function<void()> toForeground) {
        _toBackground = std::move(toBackground);
        _toForeground = std::move(toForeground);
    }

private:
    bool execute(const Command& c, std::string& failure);
    bool shot(const std::string& name, std::string& failure);

    HeadlessDriver& _driver;
    std::string _shotsDir;
    std::string _name;
    std::vector<Command> _commands;
    std::vector<std::string> _shots;
    std::function<void()> _toBackground, _toForeground;
    CairoRenderer* _renderer = nullptr;
};

} // namespace eng
