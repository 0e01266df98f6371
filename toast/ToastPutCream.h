// Spreading onto the toast: the toast slides in, then five bowls of coloured spread and a spoon.
// The player scoops from any bowl that still has spread with a stroke down and to the left and
// releases the spoonful over the toast, where it becomes a patch of that colour. Bowls that run
// empty leave; from the fifth spoonful a next button shows. Next, or the last bowl emptied, ends
// the step: the spread is saved as the hand-over picture and the scene fades to the sprinkles.
#pragma once

#include "common/components/ZoPolygon.h"
#include "common/frame/BaseStepLayer.h"

#include <string>
#include <vector>

class OperateListner;
class ZoComponent;

class ToastPutCream : public BaseStepLayer {
    DYN_DECLARE_CLASS(ToastPutCream)

public:
    static constexpr const char* kFile = "Toast/PutCream.csb";
    static constexpr const char* kFlyInSound = "sound/general/ingredients_fly_in.mp3";
    static constexpr const char* kAddSound = "sound/add.mp3";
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

    // A move of the spoon while it waits to scoop.
    void get(ZoComponent* component, OperateListner* listener);
    // The full spoon released over the toast.
    void put(ZoComponent* component, OperateListner* listener);
    // Starts leaving the step (once).
    void gotoNext();

    const std::vector<std::string>& getColourNames() const { return _colourNames; }
    // Whether bowl k has been scooped empty.
    bool isBowlEmpty(std::size_t k) const;
    int getCurrentBowl() const { return _currentBowl; }
    int getCreamsPut() const { return _creamsPut; }
    bool isLeaving() const { return _leaving; }

protected:
    ToastPutCream() = default;
    void bringBowls();
    void startScooping(bool withPrompt);
    void scoopFrom(std::size_t k, ZoComponent* drag);
    void startCarrying();
    void sendEmptyBowlsAway();
    void dropSpread(eng::Vec2 place);
    void spreadPlaced();
    void saveAndLeave();
    bool allBowlsEmpty() const;

    std::vector<std::string> _colourNames;
    std::vector<eng::RefPtr<ZoPolygon>> _bowlTargets;
    // The nodes the step keeps working on, also after it has sent them away.
    std::vector<eng::RefPtr<eng::Node>> _bowls;
    eng::RefPtr<eng::Node> _spoon;
    eng::RefPtr<eng::Node> _spoonInner;
    eng::RefPtr<eng::Node> _container;
    int _currentBowl = -1;
    int _creamsPut = 0;
    bool _leaving = false;
};
