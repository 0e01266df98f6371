#include "common/frame/ParentalGate.h"

#include "common/frame/AppSettings.h"

#include "engine/documents/Timeline.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TextWidget.h"

#include <cstdlib>

using namespace eng;

const std::string ParentalGate::path = "popLayer/pop_gate.csb";

namespace {
const char* const kOnes[] = {"zero",     "one",     "two",     "three",     "four",     "five",    "six",
                             "seven",    "eight",   "nine",    "ten",       "eleven",   "twelve",  "thirteen",
                             "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
const char* const kTens[] = {"",      "",      "twenty",  "thirty", "forty",
                             "fifty", "sixty", "seventy", "eighty", "ninety"};

std::string belowHundred(int n) {
    if (n < 20) return kOnes[n];
    return std::string(kTens[n / 10]) + (n % 10 ? std::string("-") + kOnes[n % 10] : "");
}
} // namespace

std::string ParentalGate::inWords(int number) {
    const int hundreds = number / 100, rest = number % 100;
    std::string words = std::string(kOnes[hundreds]) + " hundred";
    if (rest) words += " and " + belowHundred(rest);
    return words;
}

ParentalGate* ParentalGate::create(int number) {
    auto* gate = new (std::nothrow) ParentalGate();
    if (gate) {
        gate->_number = number;
        gate->_message = "For grown-ups:\ntap the digits of\n" + inWords(number);
    }
    return studioFinishCreate(gate, path);
}

void ParentalGate::ask(std::function<void()> passed) {
    if (!passed) return;
    if (!AppSettings::get().parentalGate) {
        passed();
        return;
    }
    Scene* scene = Director::getInstance()->getRunningScene();
    ParentalGate* gate = scene ? create(100 + std::rand() % 900) : nullptr;
    if (!gate) return; // nothing leaves the game unasked
    gate->setCallback([passed](MyDialog*, int result) {
        if (result == 0) passed();
    });
    gate->setOwner("ParentalGate");
    scene->addChild(gate, kZOrder);
}

void ParentalGate::clickBtn(ui::Widget* widget) {
    const std::string& name = widget->getName();
    if (name.size() == 6 && name.rfind("gate_", 0) == 0 && name[5] >= '0' && name[5] <= '9') {
        typeDigit(name[5]);
        return;
    }
    MyDialog::clickBtn(widget);
}

void ParentalGate::typeDigit(char digit) {
    const std::string wanted = std::to_string(_number);
    _typed += digit;
    if (auto* answer = dynamic_cast<ui::Text*>(getNodeByName("gate_answer"))) answer->setString(_typed);
    if (wanted.compare(0, _typed.size(), _typed) != 0)
        _result = 1; // a wrong digit: the question closes, nothing happens
    else if (_typed == wanted)
        _result = 0;
    else
        return;
    _isChange = true;
    dismiss();
}
