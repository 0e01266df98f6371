// The grown-up question before a page opens: off, the page opens at once; on, only the digits of
// the number in words, tapped in order, open it, and a wrong digit, the close button or the back
// key leave the player on the home screen with nothing opened.
#include "game/support/GameFixture.h"

#include "common/frame/ParentalGate.h"
#include "screens/HomeLayer.h"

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
                 {815, "eight hundred and fifteen"},
                 {207, "two hundred and seven"}};
    for (const auto& c : cases)
        EXPECT_EQ(ParentalGate::inWords(c.number), c.words);
}

TEST_F(ParentalGateTest, OffThePageOpensAtOnce) {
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
        EXPECT_NE(question->getMessage().find(ParentalGate::inWords(question->getNumber())),
                  std::string::npos);
        const std::string digits = std::to_string(question->getNumber());
        switch (answer) {
        case Right:
            for (char d : digits)
                tapName(std::string("gate_") + d);
            break;
        case WrongDigit:
            tapName(std::string("gate_") + digits[0]);
            tapName(std::string("gate_") + char('0' + (digits[1] - '0' + 1) % 10));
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
        if (answer != Right) { // still usable: asking again shows a new question
            tapName("btn_privacy");
            driver.advance(0.5);
            EXPECT_TRUE(gate());
        }
    }
}

} // namespace
