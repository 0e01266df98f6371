/*
 * Keeps the reference counts, the process-wide live count and an optional table of serials keyed
 * by object address.
 */
#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"

#include <cassert>
#include <unordered_map>

namespace eng {

namespace {
std::size_t g_live = 0;
std::uint64_t g_serial = 0;
bool g_tracking = false;
std::unordered_map<const Ref*, std::uint64_t>& tracked() {
    static std::unordered_map<const Ref*, std::uint64_t> map;
    return map;
}
} // namespace

Ref::Ref() {
    ++g_live;
    // Incrementing first makes 1 the lowest serial, leaving 0 to mean untracked. Switching
    // tracking off clears the table but not g_serial, so numbers are not reused.
    if (g_tracking) tracked()[this] = ++g_serial;
}

Ref::~Ref() {
    --g_live;
    if (g_tracking) tracked().erase(this);
}

void Ref::setTracking(bool on) {
    g_tracking = on;
    if (!on) tracked().clear();
}

std::uint64_t Ref::getSerial() const {
    if (!g_tracking) return 0;
    auto it = tracked().find(this);
    return it == tracked().end() ? 0 : it->second;
}

bool Ref::isAlive(const Ref* p, std::uint64_t serial) {
    auto it = tracked().find(p);
    // A new object may occupy a freed address, so the serial has to match as well.
    return serial != 0 && it != tracked().end() && it->second == serial;
}

void Ref::retain() {
    assert(_refCount > 0);
    ++_refCount;
}

void Ref::release() {
    assert(_refCount > 0);
    // After this the object may be gone, so nothing may touch its members.
    if (--_refCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::current().add(this);
    return this;
}

std::size_t Ref::liveCount() {
    return g_live;
}

} // namespace eng
