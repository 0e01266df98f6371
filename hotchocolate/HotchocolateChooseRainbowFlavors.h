// Rainbow flavours: three times the player drags a colour bottle from the strip onto the
// bowl; it flies to its place and drops its colour in, the spoon comes and the player
// stirs until the colour is mixed in over three pictures. Between colours the bowl goes
// out and comes back fresh; after the third the chosen colours are saved and the
// food's next step follows.
#pragma once

#include "common/decoration/BaseDecorationLayer.h"

#include <string>
#include <vector>

namespace eng {
class GridNode;
}
class ZoComponent;

class HotchocolateChooseRainbowFlavors : public BaseDecorationLayer {
public:
    static constexpr const char* kFile = "Hotchocolate/ChooseRainbowFlavors.csb";
    static constexpr const char* kCategory = "rainbowFlavor";
    static constexpr int kColours = 3;
    static constexpr float kStripSpace = 17;
    static constexpr float kMixSecondsPerPicture = 1.4f;
    static constexpr const char* kMixedSound = "sound/general/draw_success.mp3";
    static constexpr const char* kMixedParticles = "particles/decorateParticle.plist";

    // Every node of the document the step works with.
    static constexpr const char* kNodes[] = {"bowl",        "mixLayer", "bowl2_2",      "bowlUp1", "icon_bg",
                                             "limitBottle", "flavor",   "flavorInbowl", "spoon",   "limit"};

    static HotchocolateChooseRainbowFlavors* create();
    static eng::Scene* createScene();

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void touchEnd(eng::ui::Widget* widget) override;
    Mip::MyBaseAdapter* createAdapter(const std::string& category) override;
    void freeClick(Mip::EventSprite* item, int index, Mip::MyScollView* strip) override;

    const std::vector<int>& getChosenColours() const { return _chosenColours; }
    eng::GridNode* getWobbleGrid() const { return _wobbleGrid; }

protected:
    HotchocolateChooseRainbowFlavors() = default;
    eng::Node* node(const std::string& name) const { return _studioLayer->getNodeByName(name); }

    // Set-up.
    void makeStrip();
    void prepareBottle();
    void prepareSpoon();
    void wrapMixLayer();
    // Entry.
    void showBowl();
    void showBottles();
    void showPrompt();
    // The hand from the strip to the bowl, the hint of each colour.
    void bottleHint();
    // A bottle dropped onto the bowl.
    void flyBottle(Mip::EventSprite* item, const std::vector<std::string>& paths);
    void pour(Mip::EventSprite* item, const std::vector<std::string>& paths);
    void sendBottleAway(int colour);
    void bringSpoon(int colour);
    // Stirring.
    void prepareStirring(int colour);
    void colourMixed(ZoComponent* mix);
    // The ending of each colour.
    void afterColour();
    void bringFreshBowl();

    eng::Node* _bottle = nullptr;
    eng::Node* _spoon = nullptr;
    float _bottleRestRotation = 0;
    eng::Vec2 _bottleRestPosition;
    eng::GridNode* _wobbleGrid = nullptr; // in the tree, holding "mixLayer"
    std::vector<int> _chosenColours;
    eng::Vec2 _bowlHome; // where the bowl stands, in its parent
    bool _ready = false; // the document has every node the step works with
};
