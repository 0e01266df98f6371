// Spreading onto the toast: the toast slides in, then five bowls of coloured spread and a spoon.
// The player scoops from any bowl that still has spread with a stroke down and to the left and
// releases the spoonful over the toast, where it becomes a patch of that colour. Bowls that run
// empty leave; from the fifth spoonful a next button shows. Next, or the last bowl emptied, ends
// the step: the spread is saved as the hand-over picture and the food's next step follows.
#pragma once

#include "common/spoon/SpoonStepLayer.h"

#include <string>
#include <vector>

class ToastPutCream : public SpoonStepLayer {
    DYN_DECLARE_CLASS(ToastPutCream)

public:
    static constexpr const char* kFile = "Toast/PutCream.csb";
    static constexpr const char* kFlyInSound = "sound/general/ingredients_fly_in.mp3";
    static constexpr const char* kSuccessSound = "sound/general/draw_success.mp3";
    static constexpr const char* kSparkle = "particles/decorateParticle.plist";
    static constexpr const char* kSpoonPicture = "Toast/PNG/toast_5/spoon_"; // + colour + ".png"
    static constexpr const char* kPatchPicture = "Toast/PNG/toast_6/toast_"; // + colour + ".png"
    // The spread a scoop takes from a bowl, and the scale below which a bowl is empty.
    static constexpr float kScoopShrink = 0.4f;
    static constexpr float kEmptyBelow = 0.3f;
    static constexpr int kSpoonfulsForNext = 5;

    static ToastPutCream* create() { return dynCreateWithInit<ToastPutCream>(); }
    static eng::Scene* createScene() { return createStepScene<ToastPutCream>(); }

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void touchEnd(eng::ui::Widget* widget) override;

    // Starts leaving the step (once).
    void gotoNext();

    const std::vector<std::string>& getColourNames() const { return _colourNames; }
    // Whether bowl k has been scooped empty.
    bool isBowlEmpty(std::size_t k) const { return isSourceEmpty(k); }
    int getCreamsPut() const { return _creamsPut; }
    bool isLeaving() const { return _spoonGone; }

protected:
    ToastPutCream() = default;
    void bringBowls();
    // The spoonful takes the bowl's colour and the bowl's spread shrinks.
    void scooping(int k) override;
    eng::Node* carryPromptTarget() const override { return _studioLayer->getNodeByName("toast"); }
    // The bowls with no spread left leave; the spoon goes over where the spread will land.
    void moveToDrop(int) override;
    // A patch of the colour last scooped lands on the toast.
    void dropped(int) override;
    void sendEmptyBowlsAway();
    void spreadPlaced();
    void saveAndLeave();
    bool allBowlsEmpty() const;

    std::vector<std::string> _colourNames;
    eng::RefPtr<eng::Node> _container;
    // Where the next spread lands, in the container's space.
    eng::Vec2 _dropPlace;
    int _creamsPut = 0;
};
