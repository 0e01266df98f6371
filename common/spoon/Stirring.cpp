/*
 * Turns the events of one drag into on/off calls for the parts of a stirring step. A move is
 * checked against the drag's target first, and the three pausing events share one handler. The
 * parts sit in one shared block, which lives as long as a listener holds it.
 */
#include "common/spoon/Stirring.h"

#include "common/components/TouchMoveComponent.h"

#include <memory>
#include <string>

namespace Stirring {

namespace {
// A part left out is an empty std::function, and calling that would throw.
void call(const std::function<void(bool)>& part, bool on) {
    if (part) part(on);
}
} // namespace

void listen(TouchMoveComponent* drag, Parts parts) {
    auto shared = std::make_shared<const Parts>(std::move(parts));
    drag->addListners(ComponentTouchMove, [drag, shared](ZoComponent*, OperateListner*) {
        const Parts& p = *shared;
        if (!drag->checkInlimit()) {
            call(p.progress, false);
            call(p.pose, false);
            return;
        }
        call(p.pose, true);
        call(p.ripple, true);
        drag->playSound();
        call(p.progress, true);
        if (p.stirred) p.stirred();
    });
    for (const std::string* pause : {&ComponentTouchEnd, &ComponentTouchCancle, &ComponentTouchMoveStand})
        drag->addListners(*pause, [drag, shared](ZoComponent*, OperateListner*) {
            const Parts& p = *shared;
            call(p.pose, false);
            drag->stopSound();
            call(p.progress, false);
            call(p.ripple, false);
        });
}

} // namespace Stirring
