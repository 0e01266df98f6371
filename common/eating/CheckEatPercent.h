// A component that measures, at a fixed interval, how much of some nodes is
// still there: it draws them off screen together, counts the pixels that show
// something, takes the first count as the whole and reports the eaten share
// after every later measurement. It runs only while its owner is on screen.
#pragma once

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace eng {
class Image;
class Node;
class Scheduler;
} // namespace eng

class CheckEatPercent : public eng::Component {
public:
    static constexpr const char* kName = "CheckEatPercent";
    static constexpr float kDefaultInterval = 2.0f;

    static CheckEatPercent* create();

    // Told 1 - current / total after each measurement but the first. Set and cleared by the owner.
    std::function<void(float)> percentCallback;

    virtual bool init();
    // Also starts or stops the measurements.
    void setEnabled(bool enabled) override;
    void onEnter() override;
    void onExit() override;

    // Seconds between two measurements.
    virtual float getCheckPercent() const { return _checkInterval; }
    virtual void setCheckPercent(float seconds) { _checkInterval = seconds; }
    // The size of the picture the nodes are drawn into.
    virtual const eng::Size& getRenderSize() const { return _renderSize; }
    virtual void setRenderSize(const eng::Size& size) { _renderSize = size; }
    virtual void checkSchedle(float dt);

    void addCheckNode(eng::Node* node);
    void deletNode(int index);
    void clearNodes();
    // The next measurement becomes the new whole.
    void reset();
    // 1 more than the visible pixels of an image (1 for none), so a whole is never 0.
    std::uint64_t calcute(const eng::Image* image) const;

    const std::vector<eng::RefPtr<eng::Node>>& getCheckNodes() const { return _checkNodes; }
    std::uint64_t getTotalCount() const { return _totalCount; }
    std::uint64_t getCurrentCount() const { return _currentCount; }
    bool isMeasuring() const;

protected:
    CheckEatPercent();
    ~CheckEatPercent() override;

private:
    void startMeasuring();
    void stopMeasuring();

    float _checkInterval = kDefaultInterval;
    eng::Size _renderSize;
    std::vector<eng::RefPtr<eng::Node>> _checkNodes;
    eng::RefPtr<eng::Scheduler> _scheduler;
    std::uint64_t _totalCount = 0;
    std::uint64_t _currentCount = 0;
};
