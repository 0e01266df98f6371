// The sprinkle shaker: a node over the decorated food that turns each tap into six grains
// falling from the height of the tap to a resting place just below the top of its parent's
// silhouette, measured once from a picture of the parent (PicHelp). Grains are its children;
// past kMostLooseGrains settled ones they are drawn into one picture of them all, which takes
// their place (under the grains still falling), so a cup full of sprinkles costs what a few do.
#pragma once

#include "engine/events/EventListener.h"
#include "engine/scene/Node.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class AddSprinkle : public eng::Node {
public:
    static constexpr int kGrainsPerTap = 6;
    // Columns kept clear of the silhouette's left edge, and the deepest a grain sinks below it.
    static constexpr int kEdgeColumns = 10;
    static constexpr int kSinkDepth = 120;
    static constexpr float kFallSeconds = 0.6f;
    static constexpr float kFallRate = 1.2f;
    static constexpr float kWaveDelay = 0.15f;
    static constexpr std::size_t kMostLooseGrains = 60;

    static AddSprinkle* create();

    void setEnable(bool enable);
    bool isEnable() const { return _enable; }
    void setSwallowTouches(bool swallow);
    // The grain pictures: sprite-frame names or picture files.
    void setSprinklePath(const std::vector<std::string>& paths) { _sprinklePaths = paths; }
    const std::vector<std::string>& getSprinklePath() const { return _sprinklePaths; }
    // Measures the parent's silhouette over `size` (nothing without a parent); the other form
    // takes the parent's content size.
    void caculatePos(const eng::Size& size);
    void caculatePos();

    const std::vector<int>& getTops() const { return _tops; }
    const std::vector<int>& getBottoms() const { return _bottoms; }
    // Where taps are taken, in the parent's space: the measured width, up to the top of the screen.
    eng::Rect touchArea() const;
    // Makes the grains of a tap at `y` in the parent's space (what a tap does after its callback).
    void sprinkleAt(float y);

    // Settled grains kept as they are before they are merged into the picture (tests).
    void setMostLooseGrains(std::size_t most) { _mostLoose = most; }
    // The picture of the merged grains (nothing before the first merge), and the settled grains
    // not merged yet.
    eng::Node* getMergedGrains() const { return _merged.get(); }
    std::size_t getLooseGrains() const { return _settled.size(); }

    // Told of every accepted tap, before its grains are made.
    std::function<void(eng::Touch*)> touchEndCallback;

    bool init() override;
    void onEnter() override;
    void onExit() override;

protected:
    AddSprinkle() = default;
    bool accepts(eng::Touch* touch) const;
    eng::Node* makeGrain() const;
    // The occupied columns, the left one kEdgeColumns further in; false when none is occupied.
    bool occupiedColumns(int& left, int& right) const;
    int restingHeight(int column, int start) const;
    // A grain has come to rest; too many of them are merged on the next frame.
    void settle(eng::Node* grain);
    void mergeSettled();

    bool _enable = true;
    bool _swallow = false;
    eng::RefPtr<eng::EventListenerTouchOneByOne> _listener;
    std::vector<std::string> _sprinklePaths;
    std::vector<int> _tops;
    std::vector<int> _bottoms;
    eng::Size _size;
    std::size_t _mostLoose = kMostLooseGrains;
    std::vector<eng::RefPtr<eng::Node>> _settled;
    eng::RefPtr<eng::Node> _merged;
};
