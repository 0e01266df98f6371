// The grown-up question asked before anything leaves the game (a web page, the mail composer, the
// album's permission request) when the parental-gate setting is on: a number written in words
// whose digits must be tapped in order. The right digits let the request through; a wrong digit,
// the close button or the back key close the question and leave the player where they were.
// With the setting off the request goes through at once.
#pragma once

#include "common/frame/MyDialog.h"

#include <functional>
#include <string>

class ParentalGate : public MyDialog {
public:
    static const std::string path;      // "popLayer/pop_gate.csb"
    static constexpr int kZOrder = 700; // above the game's own dialogs

    // Runs `passed` now when the gate is off; otherwise asks on the running scene and runs it only
    // once the right digits have been tapped.
    static void ask(std::function<void()> passed);
    // The question for `number` (100 .. 999): "four hundred and twelve".
    static std::string inWords(int number);

    int getNumber() const { return _number; }
    const std::string& getTyped() const { return _typed; }

    void clickBtn(eng::ui::Widget* widget) override;

protected:
    ParentalGate() = default;
    static ParentalGate* create(int number);
    void typeDigit(char digit);

    int _number = 0;
    std::string _typed;
};
