#include "common/frame/ParentalGate.h"

#include "common/frame/GameState.h"
#include "common/settings/AppSettings.h"

#include "engine/base/Random.h"
#include "engine/documents/Timeline.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TextWidget.h"

#include <cmath>

using namespace eng;

const std::string ParentalGate::path = "popLayer/pop_gate.csb";

namespace {
const char* const kOnes[] = {"zero",     "one",     "two",     "three",     "four",     "five",    "six",
                             "seven",    "eight",   "nine",    "ten",       "eleven",   "twelve",  "thirteen",
                             "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
const char* const kTens[] = {"",      "",      "twenty",  "thirty", "forty",
                             "fifty", "sixty", "seventy", "eighty", "ninety"};
// The waits after the first, second, ... wrong answer in a row; the last one repeats.
const double kWaits[] = {10, 30, 60, 120, 300};
constexpr int kWaitCount = sizeof(kWaits) / sizeof(kWaits[0]);
// The blue band across the top of the card (popup_gate.svg).
constexpr float kBandHeight = 78;

std::string belowHundred(int n) {
    if (n < 20) return kOnes[n];
    return std::string(kTens[n / 10]) + (n % 10 ? std::string("-") + kOnes[n % 10] : "");
}

std::string belowThousand(int n) {
    if (n < 100) return belowHundred(n);
    std::string words = std::string(kOnes[n / 100]) + " hundred";
    if (n % 100) words += " and " + belowHundred(n % 100);
    return words;
}

// The wrong answers in a row and when the gate opens again (game time); the game's resets
// start them afresh, as a new process would.
struct Closure {
    int wrongAnswers = 0;
    double openAt = 0;
} s_closure;
ParentalGate::Counts s_counts;

const bool closureReset = registerGameStateReset([] { s_closure = {}; });

double now() {
    return Director::getInstance()->getClock().now();
}

// "10 seconds", "a minute", "5 minutes": the time left, rounded up, in words a parent reads at a glance.
std::string timeInWords(double seconds) {
    if (seconds <= 60) {
        const int s = std::max(1, static_cast<int>(std::ceil(seconds)));
        return s == 60 ? "a minute" : std::to_string(s) + (s == 1 ? " second" : " seconds");
    }
    const int m = static_cast<int>(std::ceil(seconds / 60));
    return std::to_string(m) + " minutes";
}
} // namespace

std::string ParentalGate::inWords(int number) {
    if (number < 1000) return belowThousand(number);
    std::string words = belowThousand(number / 1000) + " thousand";
    const int rest = number % 1000;
    if (rest >= 100)
        words += ", " + belowThousand(rest);
    else if (rest > 0)
        words += " and " + belowHundred(rest);
    return words;
}

double ParentalGate::waitAfter(int wrongAnswers) {
    if (wrongAnswers <= 0) return 0;
    return kWaits[std::min(wrongAnswers, kWaitCount) - 1];
}

double ParentalGate::secondsClosed() {
    if (!Director::hasInstance()) return 0;
    return std::max(0.0, s_closure.openAt - now());
}

const ParentalGate::Counts& ParentalGate::counts() {
    return s_counts;
}

std::string ParentalGate::closedText(bool afterWrongAnswer) {
    return std::string(afterWrongAnswer ? "Not quite.\n" : "") + "A grown-up can try again\nin " +
           timeInWords(secondsClosed()) + ".";
}

ParentalGate* ParentalGate::create(int number) {
    auto* gate = new (std::nothrow) ParentalGate();
    if (gate) {
        gate->_number = number;
        // The thousands on a line of their own: the longest number still fits the pop-up.
        std::string words = inWords(number);
        if (const auto comma = words.find(", "); comma != std::string::npos) words.replace(comma, 2, ",\n");
        gate->_message = number ? "For grown-ups: tap the digits of\n" + words : closedText(false);
    }
    return studioFinishCreate(gate, path);
}

bool ParentalGate::init() {
    if (!MyDialog::init()) return false;
    if (isResting()) rest();
    return true;
}

void ParentalGate::ask(std::function<void()> passed) {
    if (!passed) return;
    if (!AppSettings::get().parentalGate) {
        passed();
        return;
    }
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return; // nothing leaves the game unasked
    const bool closed = secondsClosed() > 0;
    ParentalGate* gate = create(closed ? 0 : Random::between(10000, 99999));
    if (!gate) return;
    if (!closed) ++s_counts.asked;
    gate->setCallback([passed](MyDialog*, int result) {
        if (result == 0) passed();
    });
    gate->setOwner("ParentalGate");
    scene->addChild(gate, kZOrder);
}

void ParentalGate::clickBtn(ui::Widget* widget) {
    const std::string& name = widget->getName();
    if (name.size() == 6 && name.rfind("gate_", 0) == 0 && name[5] >= '0' && name[5] <= '9') {
        if (!isResting()) typeDigit(name[5]);
        return;
    }
    MyDialog::clickBtn(widget);
}

void ParentalGate::typeDigit(char digit) {
    const std::string wanted = std::to_string(_number);
    _typed += digit;
    if (auto* answer = dynamic_cast<ui::Text*>(getNodeByName("gate_answer"))) answer->setString(_typed);
    if (wanted.compare(0, _typed.size(), _typed) != 0) {
        // A wrong digit: nothing happens, and the gate stays closed for a while.
        ++s_counts.wrong;
        ++s_closure.wrongAnswers;
        s_closure.openAt = now() + waitAfter(s_closure.wrongAnswers);
        _message = closedText(true);
        _number = 0;
        rest();
        return;
    }
    if (_typed != wanted) return;
    ++s_counts.passed;
    s_closure = {};
    _result = 0;
    _isChange = true;
    dismiss();
}

void ParentalGate::rest() {
    for (char d = '0'; d <= '9'; ++d)
        if (Node* key = getNodeByName(std::string("gate_") + d)) key->setVisible(false);
    for (const char* name : {"gate_answer", "gate_well"})
        if (Node* node = getNodeByName(name)) node->setVisible(false);
    // The notice goes by itself after a while, as a grown-up reading it would close it.
    scheduleOnce(
        [this](float) {
            if (!_isChange) onBack();
        },
        kNoticeSeconds, "gate.notice");
    auto* text = dynamic_cast<ui::Text*>(getNodeByName(lableName));
    if (!text) return;
    text->setString(_message);
    // The notice alone, in the middle of the card below its band.
    if (Node* card = text->getParent()) text->setPositionY((card->getContentSize().height - kBandHeight) / 2);
}
