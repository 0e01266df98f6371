// The base of the steps in which ingredients are poured into a bowl (or pot) and then stirred:
// the bowl's entry, containers made into pourers that are dragged over the bowl and tilted, the
// count of finished pours with the bowl's bounce, the hand prompts, the spoon with its stirring
// pictures and ripple, and the end of stirring. A step names its containers, fills in the
// stirring pictures and adds its own pouring animations and its way on.
#pragma once

#include "common/components/DragFall.h"
#include "common/components/MoveHideShade.h"
#include "common/components/TimerChangeComponent.h"
#include "common/frame/BaseStepLayer.h"

#include <string>
#include <vector>

namespace eng {
class ActionInterval;
class GridNode;
} // namespace eng

class BaseMakeLayer : public BaseStepLayer {
public:
    // The tags of the actions the base runs and looks for.
    static constexpr int kGravityHintTag = 987;
    static constexpr int kRippleTag = 2100;
    static constexpr int kMixActionTag = 2222;
    // The spoon's z-order while it stirs inside the contents, and above the rim otherwise.
    static constexpr int kSpoonInZOrder = 0;
    // The spoon's point that stirs, as a fraction of its size (its art draws its bowl there).
    static constexpr eng::Vec2 kSpoonCheckPoint{0.2f, 0.2f};
    static constexpr int kSpoonOutZOrder = 502;
    static constexpr int kRimStirZOrder = 501;
    static constexpr float kMixDelayPerUnit = 2.4f;

    virtual eng::ActionInterval* getMixAction() const { return _mixAction.get(); }
    virtual void setMixAction(eng::ActionInterval* action);
    // The mix timer's last picture has faded in: the spoon leaves, the bowl takes its "addPos"
    // pose and the end particles play. Steps run this first and then move on.
    virtual void mixEnd(ZoComponent* component, OperateListner* listener);
    // A pourer starts pouring; the tilt hint goes. Steps run this first, then their animation.
    virtual void startFall(ZoComponent* component, OperateListner* listener);
    // A pour has ended: counted, the bowl's sound and bounce; after the last one the bowl goes
    // to its stirring pose and the spoon comes.
    virtual void fallEnd(ZoComponent* component, OperateListner* listener);
    // A container reached the bowl's area: the bowl rises into its pouring pose, once per pour.
    virtual void moveToTarget(ZoComponent* component, OperateListner* listener);
    virtual void showSpoon();

    // Buttons whose name contains "rote" wiggle when tapped.
    void touchEnd(eng::ui::Widget* widget) override;
    // Also hides the arrow "down" that goes with the hand, and the stirring hint.
    void stopPrompt() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;

    // Makes the container a pourer whose target is the area "limit" and returns it.
    DragFall* createDraOperate(eng::Node* node);
    void showBowl();
    // The hand's endless way from where it stands to the bowl: the first pour's hint.
    void showAddPrompt();
    // The hint of the next pour, once one has poured: the hand carries the first container still
    // to pour over to the pouring area (shown again to a player who waits, BaseStepLayer::keepHint).
    virtual void pourHint(eng::Node* container);
    // The first container that has arrived and not poured yet, or nothing.
    eng::Node* nextToPour() const;
    // After `delay` seconds input comes back and the emptied container (and its dish) leaves.
    void hideThing(eng::Node* node, float delay);
    // Each named picture keeps its outline but shows, clipped to it, a copy named "inner" that
    // can move or shrink inside it.
    void changeNodeToClipping(const std::vector<std::string>& names);
    // The bowl and its rim take their "pouring" pose.
    void layerScale();
    // Hooks for steps: stirring starts and stops.
    virtual void scaleBowl() {}
    virtual void scaleBackBowl() {}

    int getPouredCount() const { return _pouredCount; }
    int getContainerCount() const { return _containerCount; }
    bool isBowlRaised() const { return _bowlRaised; }
    TimerChangeComponent* getMixTimer() const { return _mixTimer.get(); }
    MoveHideShade* getSpoonDrag() const { return _spoonDrag.get(); }
    eng::GridNode* getMixGrid() const { return _mixGrid.get(); }
    const std::vector<std::string>& getMixPictures() const { return _mixPictures; }

protected:
    BaseMakeLayer();
    ~BaseMakeLayer() override;

    // Runs the node's key frames of `animation` over `duration` (then `then`); false, and
    // nothing runs, when the node or its pose is missing.
    bool runPose(const std::string& name, const std::string& animation, float duration,
                 std::function<void()> then = nullptr);
    // The hand's endless way: from p0 along the curve with controls p1 and p2 to p3, the arrow
    // "down" showing while it moves, then a pause.
    void runAddPrompt(eng::Vec2 p0, eng::Vec2 p1, eng::Vec2 p2, eng::Vec2 p3);
    void showGravityHint(DragFall* fall);
    // The first node of that name below `node` (the node itself included).
    static eng::Node* findInTree(eng::Node* node, const std::string& name);

    // Stirring (BaseMakeStirring.cpp).
    void spoonIn(OperateListner* listener);
    void startStirring(OperateListner* spoonInListener);
    // The spoon goes into the contents to stir there, or rises out of them again.
    void spoonInContents(bool in);
    // The contents ripple and run the mixing action while the spoon stirs, or settle.
    void rippleContents(bool on);

    eng::RefPtr<eng::ActionInterval> _mixAction;
    eng::RefPtr<MoveHideShade> _spoonDrag;
    eng::RefPtr<TimerChangeComponent> _mixTimer;
    eng::Vec2 _spoonCheckPoint{kSpoonCheckPoint};
    float _stepValue = 0; // free for a step's own use; the base never reads it
    std::vector<std::string> _mixPictures;
    bool _bowlRaised = false;
    int _pouredCount = 0;
    int _containerCount = 0;
    std::vector<eng::RefPtr<eng::Node>> _toPour; // the containers that have not poured yet
    eng::RefPtr<eng::Node> _gravityPrompt;
    eng::RefPtr<eng::GridNode> _mixGrid;
};
