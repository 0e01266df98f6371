// The grown-up question before a page opens: off, the page opens at once; on (the default), only
// the digits of the five-digit number in words, tapped in order, open it, and a wrong digit, the
// close button or the back key leave the player on the home screen with nothing opened. A wrong
// digit closes the gate for a growing wait, said calmly in the question's place.
#include "game/support/GameFixture.h"

#include "common/frame/ParentalGate.h"
#include "screens/HomeLayer.h"

#include <algorithm>

namespace {

class ParentalGateTest : public GameFixture {
protected:
    void openHome(bool gate) {
        AppSettings::get().parentalGate = gate;
        start("HomeLayer");
        driver.advance(3.5); // the intro has brought the buttons in
    }
    ParentalGate* gate() const {
        for (eng::Node* child : driver.runningScene()->getChildren())
            if (auto* g = dynamic_cast<ParentalGate*>(child)) return g;
        return nullptr;
    }
    void tapName(const std::string& name) {
        eng::Node* node = driver.find(name);
        ASSERT_TRUE(node) << name;
        driver.tap(node);
        driver.step();
    }
    std::size_t pagesOpened() const {
        std::size_t n = 0;
        for (const auto& argv : launched)
            n += !argv.empty() && argv[0] == "xdg-open";
        return n;
    }
};

TEST_F(ParentalGateTest, TheNumberInWords) {
    const struct {
        int number;
        const char* words;
    } cases[] = {{100, "one hundred"},
                 {412, "four hundred and twelve"},
                 {730, "seven hundred and thirty"},
                 {999, "nine hundred and ninety-nine"},
                 {207, "two hundred and seven"},
                 {10000, "ten thousand"},
                 {10005, "ten thousand and five"},
                 {42307, "forty-two thousand, three hundred and seven"},
                 {70090, "seventy thousand and ninety"},
                 {99999, "ninety-nine thousand, nine hundred and ninety-nine"},
                 {15600, "fifteen thousand, six hundred"}};
    for (const auto& c : cases)
        EXPECT_EQ(ParentalGate::inWords(c.number), c.words);
}

TEST_F(ParentalGateTest, OffThePageOpensAtOnce) {
    EXPECT_TRUE(AppSettings::get().parentalGate) << "on by default";
    openHome(false);
    tapName("btn_privacy");
    EXPECT_EQ(gate(), nullptr);
    EXPECT_EQ(pagesOpened(), 1u);
}

TEST_F(ParentalGateTest, OnlyTheRightDigitsOpenThePage) {
    enum Answer { Right, WrongDigit, Close, Back };
    for (Answer answer : {Right, WrongDigit, Close, Back}) {
        SCOPED_TRACE(answer);
        resetGameState();
        launched.clear();
        openHome(true);
        tapName("btn_privacy");
        driver.advance(0.5); // the question comes in
        ParentalGate* question = gate();
        ASSERT_TRUE(question);
        std::string message = question->getMessage(); // its lines are broken where they fit
        std::replace(message.begin(), message.end(), '\n', ' ');
        EXPECT_NE(message.find(ParentalGate::inWords(question->getNumber())), std::string::npos) << message;
        const std::string digits = std::to_string(question->getNumber());
        switch (answer) {
        case Right:
            for (char d : digits)
                tapName(std::string("gate_") + d);
            break;
        case WrongDigit:
            tapName(std::string("gate_") + digits[0]);
            tapName(std::string("gate_") + char('0' + (digits[1] - '0' + 1) % 10));
            ASSERT_TRUE(question->isResting()) << "the notice of the wait takes the question's place";
            EXPECT_FALSE(driver.find("gate_1")->isVisible());
            tapName("btn_close");
            break;
        case Close:
            tapName("btn_close");
            break;
        case Back:
            driver.backKey();
            driver.step();
            break;
        }
        driver.advance(0.5); // the question leaves
        EXPECT_EQ(gate(), nullptr);
        EXPECT_EQ(pagesOpened(), answer == Right ? 1u : 0u);
        EXPECT_TRUE(top<HomeLayer>());
        if (answer != Right) { // still usable: asking again shows a new question (after the wait)
            driver.advance(ParentalGate::waitAfter(1));
            tapName("btn_privacy");
            driver.advance(0.5);
            ASSERT_TRUE(gate());
            EXPECT_FALSE(gate()->isResting());
            EXPECT_EQ(std::to_string(gate()->getNumber()).size(), 5u);
        }
    }
}

// Each wrong answer in a row closes the gate for longer (10 s, 30 s, 1 minute, ...): meanwhile a
// gated button shows only the calm notice of the time left; a right answer opens it again at once.
TEST_F(ParentalGateTest, AWrongAnswerClosesTheGateForAGrowingWait) {
    openHome(true);
    auto askAndAnswer = [&](bool right) {
        tapName("btn_privacy");
        driver.advance(0.5);
        ParentalGate* question = gate();
        EXPECT_TRUE(question && !question->isResting());
        if (!question) return;
        const std::string digits = std::to_string(question->getNumber());
        for (std::size_t i = 0; i < digits.size(); ++i) {
            const char d = right || i < 2 ? digits[i] : char('0' + (digits[i] - '0' + 3) % 10);
            tapName(std::string("gate_") + d);
            if (!right && i == 2) break;
        }
        if (gate()) tapName("btn_close");
        driver.advance(0.5);
    };
    const double waits[] = {10, 30, 60, 120, 300, 300};
    for (double wait : waits) {
        SCOPED_TRACE(wait);
        askAndAnswer(false);
        EXPECT_NEAR(ParentalGate::secondsClosed(), wait - 0.5, 0.2);
        driver.advance(wait - 6);
        tapName("btn_privacy"); // too soon: the notice, no question and no page
        driver.advance(0.5);
        ASSERT_TRUE(gate());
        EXPECT_TRUE(gate()->isResting());
        EXPECT_NE(gate()->getMessage().find("A grown-up can try again"), std::string::npos);
        driver.advance(ParentalGate::kNoticeSeconds + 0.5);
        EXPECT_EQ(gate(), nullptr) << "the notice goes by itself";
        driver.advance(1); // the wait is over
    }
    EXPECT_EQ(pagesOpened(), 0u);
    askAndAnswer(true);
    EXPECT_EQ(pagesOpened(), 1u);
    askAndAnswer(false); // the count started again: the first wait once more
    EXPECT_NEAR(ParentalGate::secondsClosed(), 10 - 0.5, 0.2);
}

// A grown-up reads the number and taps its five digits, a digit a second: the page is open within
// ten seconds of the tap on the button.
TEST_F(ParentalGateTest, AGrownUpGetsThroughInUnderTenSeconds) {
    openHome(true);
    const double before = eng::Director::getInstance()->getClock().now();
    tapName("btn_privacy");
    driver.advance(2); // the question comes in and is read
    ASSERT_TRUE(gate());
    for (char d : std::to_string(gate()->getNumber())) {
        tapName(std::string("gate_") + d);
        driver.advance(1);
    }
    EXPECT_EQ(pagesOpened(), 1u);
    EXPECT_LT(eng::Director::getInstance()->getClock().now() - before, 10);
}

} // namespace
