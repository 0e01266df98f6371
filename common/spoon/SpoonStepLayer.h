// The base of the spoon steps: the spoon waits with a free drag until a finger stroke down and to
// the left over one of the step's sources (bowls with something left in them) scoops; it digs
// while the spoonful appears on it; then the drag carries it onto one of the step's places, where
// it is released, moves to its dropping pose and, half a second later, the spoonful leaves it with
// a splash. One stroke can scoop and carry on: the finger that scooped stays on the spoon while it
// digs and carries it afterwards. A step names its spoon, spoonful, sources and places, and adds
// what the scoop and the drop do to its own pictures and how it goes on.
#pragma once

#include "common/components/TouchMoveComponent.h"
#include "common/components/ZoPolygon.h"
#include "common/frame/BaseStepLayer.h"

#include <optional>
#include <string>
#include <vector>

class OperateListner;
class ZoComponent;

class SpoonStepLayer : public BaseStepLayer {
public:
    static constexpr const char* kDropSound = "sound/add.mp3";
    // From the release over a place to the drop.
    static constexpr float kDropDelay = 0.5f;

    // A move of the spoon while it waits to scoop: scoops from the first source with something
    // left that the spoon's point is over, when the stroke goes down and to the left.
    void get(ZoComponent* component, OperateListner* listener);
    // The full spoon released over place k (the payload).
    void put(ZoComponent* component, OperateListner* listener);

    // The source scooped last, -1 before the first scoop.
    int getCurrentBowl() const { return _currentSource; }

protected:
    SpoonStepLayer() = default;

    // The spoon waits for a scoop (with the hand showing a stroke at it, if `withPrompt`; without,
    // for a player who waits).
    void startScooping(bool withPrompt);
    // After a drop: the spoon's drag goes and the spoon waits for the next scoop.
    void scoopAgain(bool withPrompt);
    void removeSpoonDrag();
    // Whether source k has been scooped empty.
    bool isSourceEmpty(std::size_t k) const;

    // The step's own part of a scoop from source k, before the spoon digs: what the source and the
    // spoonful show.
    virtual void scooping(int k) = 0;
    // Where the hand's carrying prompt goes after a scoop; nothing for no prompt.
    virtual eng::Node* carryPromptTarget() const = 0;
    // Where it goes for a player who waits with a full spoon (the prompt's place by default).
    virtual eng::Node* carryHintTarget() const { return carryPromptTarget(); }
    // The released spoon moves to its dropping pose over place k.
    virtual void moveToDrop(int k) = 0;
    // The spoonful has started to leave the spoon over place k: what lands there.
    virtual void dropped(int k) = 0;

    eng::RefPtr<eng::Node> _spoon;
    // The spoonful on the spoon: invisible at scale 0 until a scoop fills it.
    eng::RefPtr<eng::Node> _spoonful;
    // Where the spoon scoops, in world space (ZoPolygon::ZERO once a source is empty), and the
    // pictures they belong to.
    std::vector<eng::RefPtr<ZoPolygon>> _sources;
    std::vector<eng::RefPtr<eng::Node>> _sourceNodes;
    // Where the full spoon can be released, in world space.
    std::vector<eng::RefPtr<ZoPolygon>> _places;
    // The slant a scooping stroke keeps, in degrees from straight down towards the left.
    float _strokeMinDegrees = 0, _strokeMaxDegrees = 90;
    // Where the spoon digs, from its source picture's lower left corner (world space); without it
    // the spoon digs where it is.
    std::optional<eng::Vec2> _digFromSource;
    // The sound 0.4 s into the dig; without it the drag's own sound.
    std::string _scoopSound;
    int _currentSource = -1;
    // The drag that scooped, while the spoon digs.
    eng::RefPtr<TouchMoveComponent> _scoopingDrag;
    // The spoon has left for good (the step is ending): no new drag starts on it.
    bool _spoonGone = false;

private:
    void scoop(TouchMoveComponent* drag, int k);
    void startCarrying();
};
