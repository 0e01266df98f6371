// The common buttons' fixed sizes, given to whatever nodes of those names a document has.
#include "game/frame/FrameFixture.h"

#include "common/frame/ButtonSizes.h"
#include "common/frame/StudioLayer.h"

#include "engine/ui/Button.h"

namespace {

// Loads a real layer document, renames two of its nodes to names that ButtonSizes looks for, and
// applies the sizes once to the whole layer. The checks then cover buttons, a plain sprite and a
// node that must stay as it was.
class ButtonSizesTest : public FrameFixture {};

TEST_F(ButtonSizesTest, RoundButtonsEatAgainAndTheTitleGetTheirSizesAndMissingNamesAreSkipped) {
    useBuiltResources();
    eng::RefPtr<StudioLayer> layer(StudioLayer::create("HomeLayer.csb"));
    ASSERT_TRUE(layer);
    layer->findNode("btn_play")->setName("eat_again"); // a 168-wide button standing in for it
    layer->findNode("logo")->setName("title");         // a sprite
    const eng::Size logo = layer->findNode("title")->getContentSize();
    // Makes sure the sprite does not have the target size already, or the check after apply()
    // would pass with nothing done.
    ASSERT_NE(logo, eng::Size(235, 161));
    ButtonSizes::apply(layer.get());

    auto* more = dynamic_cast<eng::ui::Button*>(layer->findNode("btn_more"));
    ASSERT_TRUE(more);
    EXPECT_EQ(more->getContentSize(), eng::Size(73, 73));
    EXPECT_TRUE(more->isScale9Enabled());
    EXPECT_EQ(more->getCapInsetsNormalRenderer(), eng::Rect(15, 15, 11, 11));
    auto* eatAgain = dynamic_cast<eng::ui::Button*>(layer->findNode("eat_again"));
    ASSERT_TRUE(eatAgain);
    EXPECT_EQ(eatAgain->getContentSize(), eng::Size(235, 161));
    EXPECT_TRUE(eatAgain->isScale9Enabled());
    EXPECT_EQ(layer->findNode("title")->getContentSize(), eng::Size(235, 161));
    EXPECT_NE(layer->findNode("food0")->getContentSize(), eng::Size(73, 73)) << "not a common button";
}

} // namespace
