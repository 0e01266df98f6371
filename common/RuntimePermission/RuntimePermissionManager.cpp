#include "common/RuntimePermission/RuntimePermissionManager.h"

#include "common/settings/AppSettings.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

#include <string>

namespace {
RuntimePermissionManager* s_instance = nullptr;
}

RuntimePermissionManager* RuntimePermissionManager::getInstance() {
    if (!s_instance) s_instance = new RuntimePermissionManager();
    return s_instance;
}

void RuntimePermissionManager::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

RuntimePermissionManager::~RuntimePermissionManager() {
    if (_scheduler) _scheduler->unscheduleAllForTarget(this);
}

void RuntimePermissionManager::requestRuntimePermissions(int requestCode, int permissionMask) {
    const bool granted = !AppSettings::get().refusePermissions && permissionMask != 0;
    _scheduler = eng::Director::getInstance()->getScheduler();
    // The answer comes in a later frame, like a system dialog's; the callback is read then,
    // so a callback cleared in between hears nothing.
    _scheduler->schedule(
        [this, requestCode, granted](float) {
            if (resultCallback) resultCallback(requestCode, granted);
        },
        this, 0.0f, 0, 0.0f, false, "permission." + std::to_string(_next++));
}
