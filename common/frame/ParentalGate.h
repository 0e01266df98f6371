// The grown-up question asked before anything leaves the game (a web page, the mail composer, the
// album's permission request), on unless the parental-gate setting is off: a five-digit number
// written in words whose digits must be tapped in order. A child tapping at random gets through
// one question in 100,000, and each wrong answer closes the gate for a growing wait (10 s, 30 s,
// 1, 2, then 5 minutes), shown calmly in the question's place; a right answer opens it again at
// once. The right digits let the request through; a wrong digit, the close button or the back key
// leave the player where they were.
#pragma once

#include "common/frame/MyDialog.h"

#include <cstdint>
#include <functional>
#include <string>

class ParentalGate : public MyDialog {
public:
    static const std::string path;      // "popLayer/pop_gate.csb"
    static constexpr int kZOrder = 700; // above the game's own dialogs
    static constexpr int kDigits = 5;   // the question's number: 10,000 .. 99,999
    // How long the notice of the wait stays before it closes by itself.
    static constexpr float kNoticeSeconds = 4;

    // Runs `passed` now when the gate is off; otherwise asks on the running scene and runs it only
    // once the right digits have been tapped. While the gate is closed after a wrong answer, it
    // says when a grown-up can try again instead.
    static void ask(std::function<void()> passed);
    // The number in words, 1 .. 99,999: "forty-two thousand, three hundred and seven".
    static std::string inWords(int number);
    // The seconds the gate stays closed after `wrongAnswers` wrong answers in a row.
    static double waitAfter(int wrongAnswers);
    // The seconds left until the gate opens again (0: it is open).
    static double secondsClosed();

    // What the gate has seen since the process started (the game's resets keep it): questions
    // asked, questions answered right, wrong answers.
    struct Counts {
        std::uint64_t asked = 0, passed = 0, wrong = 0;
    };
    static const Counts& counts();

    int getNumber() const { return _number; }
    const std::string& getTyped() const { return _typed; }
    // Whether this pop-up only says that the gate is closed (no question, no keypad).
    bool isResting() const { return _number == 0; }

    bool init() override;
    void clickBtn(eng::ui::Widget* widget) override;

protected:
    ParentalGate() = default;
    // A question for `number`, or with 0 the notice that the gate is closed.
    static ParentalGate* create(int number);
    void typeDigit(char digit);
    // The question gives way to the calm notice of the wait.
    void rest();
    static std::string closedText(bool afterWrongAnswer);

    int _number = 0;
    std::string _typed;
};
