/*
 * Keeps one repeating scheduler callback alive while the component is enabled and its owner is on
 * screen, and turns pixel counts into an eaten fraction. Entering, leaving and enabling all go
 * through startMeasuring() and stopMeasuring(), which ask the scheduler whether the callback is
 * registered, so no separate flag can drift from it. Each tick has EatMeasure draw the registered
 * nodes. A _totalCount of 0 marks that the whole is still to be taken; later ticks report against
 * it.
 */
#include "common/eating/CheckEatPercent.h"

#include "common/eating/EatMeasure.h"
#include "common/registry/DynObject.h"

#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scheduler.h"

namespace {
const std::string kCheckKey = "checkSchedle";
}

CheckEatPercent* CheckEatPercent::create() {
    return dynFinishCreate(new (std::nothrow) CheckEatPercent());
}

CheckEatPercent::CheckEatPercent() : _scheduler(eng::Director::getInstance()->getScheduler()) {
    setName(kName);
}

CheckEatPercent::~CheckEatPercent() {
    // The scheduled lambda captures this, so it has to be gone before the object is.
    if (_scheduler) _scheduler->unscheduleAllForTarget(this);
}

bool CheckEatPercent::init() {
    _renderSize = eng::Director::getInstance()->getVisibleSize();
    return true;
}

bool CheckEatPercent::isMeasuring() const {
    return _scheduler && _scheduler->isScheduled(kCheckKey, this);
}

void CheckEatPercent::startMeasuring() {
    if (isMeasuring()) return;
    // setCheckPercent() only stores its value, so a new interval is picked up here, at the next
    // start.
    _scheduler->schedule([this](float dt) { checkSchedle(dt); }, this, _checkInterval,
                         eng::Scheduler::kRepeatForever, 0.0f, false, kCheckKey);
}

void CheckEatPercent::stopMeasuring() {
    if (isMeasuring()) _scheduler->unschedule(kCheckKey, this);
}

void CheckEatPercent::setEnabled(bool enabled) {
    eng::Component::setEnabled(enabled);
    // Measurements run only while the owner is on screen: entering starts them otherwise.
    if (enabled && getOwner() && getOwner()->isRunning())
        startMeasuring();
    else if (!enabled)
        stopMeasuring();
}

void CheckEatPercent::onEnter() {
    eng::Component::onEnter();
    if (isEnabled()) startMeasuring();
}

void CheckEatPercent::onExit() {
    eng::Component::onExit();
    stopMeasuring();
}

void CheckEatPercent::addCheckNode(eng::Node* node) {
    if (node) _checkNodes.emplace_back(node);
}

void CheckEatPercent::deletNode(int index) {
    if (index < 0 || index >= static_cast<int>(_checkNodes.size())) return;
    // Later nodes move down one place: after deletNode(0), the former node 1 is node 0.
    _checkNodes.erase(_checkNodes.begin() + index);
}

void CheckEatPercent::clearNodes() {
    _checkNodes.clear();
}

void CheckEatPercent::reset() {
    _totalCount = 0;
    _currentCount = 0;
}

std::uint64_t CheckEatPercent::calcute(const eng::Image* image) const {
    return 1 + EatMeasure::countVisible(image);
}

void CheckEatPercent::checkSchedle(float) {
    // Without nodes the tick leaves both counts alone, so an empty list is never taken as the
    // whole.
    if (!isEnabled() || _checkNodes.empty()) return;
    std::vector<eng::Node*> nodes;
    for (const eng::RefPtr<eng::Node>& node : _checkNodes)
        nodes.push_back(node.get());
    // As calcute() counts the picture drawn, without its copy.
    const std::uint64_t count = 1 + EatMeasure::countDrawn(_renderSize, nodes);
    if (_totalCount == 0) {
        _totalCount = count;
        return;
    }
    // With 999 visible pixels at first and 249 now, the counts are 1000 and 250, and 0.75 is
    // reported. Nothing visible gives 1 - 1/1000, just short of 1.
    _currentCount = count;
    // A copy: the callback may clear or replace itself while it runs.
    if (std::function<void(float)> report = percentCallback)
        report(
            static_cast<float>(1.0 - static_cast<double>(_currentCount) / static_cast<double>(_totalCount)));
}
