// Decorating the hot chocolate: the finished cup flies in, the player picks a category from
// the row and an item from its strip. Marshmallows and some candies are tapped onto the cup,
// sprinkles fall where the player taps, the other candies, wizzles and extras fly onto it and
// can be moved, turned and pinched, a straw stands in it. Everything placed is clipped to the
// cup, the cream and the air above them. Next saves the decorated cup as the hand-over picture
// for the eat step and moves on; the eat step lies over this scene (its row in the flow pushes
// it), so going back there finds the cup as it was left.
#pragma once

#include "common/decoration/BaseDecorationLayer.h"
#include "common/decoration/CheckBoxListView.h"
#include "common/frame/HandOverPicture.h"

#include <cstddef>
#include <string>
#include <vector>

namespace eng::ui {
class CheckBox;
}
class AddSprinkle;
namespace Mip {
class MultiSprite;
}

class HotchocolateDecorationLayer : public BaseDecorationLayer {
public:
    static constexpr const char* kFile = "Hotchocolate/DecorationLayer.csb";
    static constexpr const char* kMarker = "ui/ui_dec/icon.png";
    static constexpr const char* kHandOverPicture = HandOverPicture::kName;
    static constexpr const char* kClipName = "clipNode";
    static constexpr const char* kCupCopyName = "tempMilkshake";
    static constexpr const char* kDecorationSuffix = "dec";
    static constexpr const char* kStrawNode = "strawDec";

    static constexpr float kStripHeight = 96;
    static constexpr float kStripInset = 45;
    static constexpr float kStripSpace = 15;
    static constexpr float kStripMarginLeft = 20;
    // Where the cream sits on the cup's picture, and the air above the cup that shows decorations.
    static constexpr float kCreamX = 171.25f, kCreamY = 325.08f;
    static constexpr float kAirMargin = 100, kAirHeight = 406;
    // The cup's picture reaches 50 above the middle of its rim: the air above the cup starts at
    // the rim, so what stands on the cream's edge is not cut off where the picture is empty.
    static constexpr float kRimBelowTop = 50;
    // The hand-over picture: the decoration container with this much more room, the container
    // drawn kHandOverMarginX from its left edge.
    static constexpr float kHandOverExtraWidth = 150, kHandOverExtraHeight = 300, kHandOverMarginX = 75;
    static constexpr float kRowShift = 300;
    static constexpr int kParticleZOrder = 30;
    // Tapped-on pieces of a category kept as they are; past that the settled ones are drawn into
    // one picture of them all, so a cup full of marshmallows costs what a few do.
    static constexpr std::size_t kMostLoosePieces = 24;

    static constexpr const char* kSelectSound = "sound/select.mp3";
    static constexpr const char* kChooseSound = "sound/choose.mp3";
    static constexpr const char* kResetSound = "sound/7.reset.mp3";
    static constexpr const char* kFlyInSound = "sound/general/ingredients_fly_in.mp3";
    static constexpr const char* kTapSound = "sound/general/decoration_tap.mp3";
    static constexpr const char* kSprinkleSound = "sound/general/decoration_sprinkle.mp3";
    static constexpr const char* kLandSound = "sound/general/decoration_others.mp3";
    static constexpr const char* kSparkleSound = "sound/general/draw_success.mp3";
    static constexpr const char* kParticles = "particles/decorateParticle.plist";

    static HotchocolateDecorationLayer* create();
    static eng::Scene* createScene();

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void touchEnd(eng::ui::Widget* widget) override;
    Mip::MyBaseAdapter* createAdapter(const std::string& category) override;
    void freeClick(Mip::EventSprite* item, int index, Mip::MyScollView* strip) override;
    void reset() override;
    // The category check boxes: one turned on, the selected one tapped again.
    void select(eng::ui::CheckBox* box, int index);
    void unSelect(eng::ui::CheckBox* box, int index);
    virtual void playVoice() {}
    void showTouchPrompt();
    void addParicle(eng::Vec2 world);

    // Candy numbers that are tapped onto the cup (the others fly in).
    static bool isTappedCandy(int number);
    // Local z-order in the decoration container of a flown-in item of the category, once landed.
    static int landedDepth(const std::string& category);

    eng::Node* getDecorationContainer() const { return _decorationContainer; }
    AddSprinkle* getSprinkler() const { return _sprinkler; }
    bool isFirstEntry() const { return _firstEntry; }
    CheckBoxListView& getCategoryBoxes() { return _categoryBoxes; }

protected:
    HotchocolateDecorationLayer() = default;
    eng::Node* node(const std::string& name) const { return _studioLayer->getNodeByName(name); }

    // Set-up.
    void makeStrip();
    void colourCup();
    // First entry.
    void buildDecorationContainer();
    void flyCupIn();
    void showControls();
    void popCategories();
    // Choosing.
    void enableCategoryItems();
    void clearCategory();
    void placeByTapping(const std::string& picture);
    void tapPlace(eng::Vec2 world, const std::string& picture);
    void mergeSettledPieces(const std::string& name);
    void startSprinkles(const std::vector<std::string>& paths);
    void flyIn(Mip::EventSprite* stripItem, const std::vector<std::string>& paths);
    void land(Mip::MultiSprite* item);
    void chooseStraw(const std::string& picture);
    // Next: the decorated cup is saved for the eat step, which the flow pushes over this one.
    void saveDecoration();

    CheckBoxListView _categoryBoxes;
    bool _firstEntry = true;
    eng::Node* _decorationContainer = nullptr; // in the clipping node
    AddSprinkle* _sprinkler = nullptr;         // in the decoration container while it is the shaker
};
