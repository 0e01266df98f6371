// What a child sees of the drink from step to step: the white hot chocolate and the cream keep
// their colours from the pot to the glass, the drink in the decoration's glass and in the eat
// step shows the creams the cream step put into the cup (and no other colour), and the eat step
// started directly shows the sample hand-over's cream in the colours its drink shows.
#include "game/support/FoodColours.h"
#include "game/support/GameFixture.h"

#include "common/records/HotchocolateFoodData.h"
#include "hotchocolate/HotchocolateDecorationLayer.h"
#include "hotchocolate/HotchocolateEatLayer.h"
#include "hotchocolate/RainbowPictures.h"

#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cstdlib>

namespace {

using Colours = std::vector<int>;
enum { GREEN, BLUE, YELLOW, RED, PURPLE };

class DrinkColoursTest : public GameFixture {
protected:
    eng::Texture* pictureOf(const char* node) const {
        auto* sprite = dynamic_cast<eng::Sprite*>(driver.find(node));
        return sprite ? sprite->getTexture() : nullptr;
    }
};

int farthestChannel(eng::Color4B a, eng::Color4B b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

TEST_F(DrinkColoursTest, TheWhiteHotChocolateAndTheCreamKeepTheirColoursFromStepToStep) {
    useBuiltResources();
    // The white hot chocolate as the pot pours it into the glass.
    const eng::Color4B chocolate{0xec, 0xcf, 0xa2, 255};
    const struct {
        const char* picture;
        int x, y; // from its top left corner, in the body of what it shows
        bool cream;
    } shown[] = {
        {"Hotchocolate/PourInCup/pot_inner.png", 91, 24, false},
        {"Hotchocolate/PourInCup/cup_hotchocolate.png", 105, 110, false},
        {"Hotchocolate/PutCream/cup.png", 130, 210, false},
        {"Hotchocolate/EatLayer/cup_hotchocolate.png", 159, 250, false},
        {"Hotchocolate/PNG/chocolate_2/bowl_mix2.png", 200, 92, true},
        {"Hotchocolate/PourInBowl/mixture.png", 250, 80, true},
        {"Hotchocolate/PourInBowl/portion.png", 60, 45, true},
        {"Hotchocolate/PourInBowl/spoon_mixture.png", 14, 28, true},
        {"Hotchocolate/ChooseRainbowFlavors/bowl2_2.png", 150, 20, true},
    };
    for (const auto& s : shown) {
        SCOPED_TRACE(s.picture);
        eng::RefPtr<eng::Image> picture = eng::Image::createWithImageFile(s.picture);
        ASSERT_TRUE(picture);
        const eng::Color4B at = picture->getPixel(s.x, s.y);
        ASSERT_EQ(at.a, 255);
        if (s.cream)
            EXPECT_GE(std::min({at.r, at.g, at.b}), 0xd8) << "the cream is white";
        else
            EXPECT_LE(farthestChannel(at, chocolate), 28) << "the white hot chocolate's colour";
    }
}

TEST_F(DrinkColoursTest, TheDrinkShowsTheCreamsPutIntoTheCupAndNoOtherColour) {
    const struct { Colours cup; } drinks[] = {{{GREEN, RED, PURPLE}}, {{BLUE, BLUE, YELLOW}}, {{PURPLE}}};
    for (const auto& d : drinks) {
        SCOPED_TRACE(::testing::PrintToString(d.cup));
        Colours expected = d.cup;
        std::sort(expected.begin(), expected.end());
        expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
        for (const char* screen : {"HotchocolateDecorationLayer", "HotchocolateEatLayer"}) {
            SCOPED_TRACE(screen);
            HotchocolateFoodData::saveRainbowFlavorIndex({GREEN, BLUE, YELLOW});
            HotchocolateFoodData::saveCupCreamIndex(d.cup);
            start(screen);
            EXPECT_EQ(FoodColours::shown(FoodColours::shares(pictureOf("cup_hotchocolate"))), expected)
                << "the glass's drink";
            if (std::string(screen) == "HotchocolateDecorationLayer")
                EXPECT_EQ(FoodColours::shown(FoodColours::shares(pictureOf("creamInCup"))), expected)
                    << "the cream on it";
            resetGameState();
        }
    }
}

TEST_F(DrinkColoursTest, StartedDirectlyTheEatStepShowsTheSampleCreamInItsDrinksColours) {
    start("HotchocolateEatLayer");
    EXPECT_EQ(FoodColours::shown(FoodColours::shares(pictureOf("cup_hotchocolate"))),
              (Colours{BLUE, YELLOW, RED}))
        << "the records' first colours";
    // Where the decoration draws the cream of those colours, the sample shows it too (but for the
    // few places its decorations cover): the cream's centre lies 75 + 171.25 from the sample's
    // left and 325.08 above its bottom.
    eng::RefPtr<eng::Texture> cream = RainbowPictures::cream();
    ASSERT_TRUE(cream);
    eng::RefPtr<eng::Image> tiers = cream->newImage();
    eng::RefPtr<eng::Image> sample = eng::Image::createWithImageFile("Hotchocolate/handover_sample.png");
    ASSERT_TRUE(tiers && sample);
    const int left = static_cast<int>(75 + 171.25f - tiers->getWidth() / 2.0f);
    const int top = static_cast<int>(sample->getHeight() - 325.08f - tiers->getHeight() / 2.0f);
    int opaque = 0, same = 0;
    for (int y = 0; y < tiers->getHeight(); y += 4)
        for (int x = 0; x < tiers->getWidth(); x += 4) {
            const eng::Color4B t = tiers->getPixel(x, y);
            if (t.a < 255) continue;
            ++opaque;
            same += farthestChannel(t, sample->getPixel(left + x, top + y)) <= 24;
        }
    ASSERT_GT(opaque, 500);
    EXPECT_GT(same, opaque * 6 / 10) << same << " of " << opaque;
}

} // namespace
