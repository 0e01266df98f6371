// The run-time permission bridge: a request by code and mask is answered on a
// later frame, on the main thread, through the one result callback. The desktop
// grants every request unless the "refuse-permissions" setting is on.
#pragma once

#include "engine/base/Ref.h"

#include <functional>

namespace eng {
class Scheduler;
}

class RuntimePermissionManager {
public:
    // Permission masks the game asks for (the platform's own values).
    static constexpr int PERMISSION_STORAGE = 0x800000;
    static constexpr int PERMISSION_CAMERA = 1 << 1;

    static RuntimePermissionManager* getInstance();
    static void destroyInstance();

    // The one result callback: request code and whether the permission was granted.
    std::function<void(int requestCode, bool granted)> resultCallback;

    void requestRuntimePermissions(int requestCode, int permissionMask);

private:
    RuntimePermissionManager() = default;
    ~RuntimePermissionManager();
    eng::RefPtr<eng::Scheduler> _scheduler;
    unsigned _next = 0;
};
