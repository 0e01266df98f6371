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

Ref::Ref() : _serial(++g_serial) {
    ++g_live;
    if (g_tracking) tracked()[this] = _serial;
}

Ref::~Ref() {
    --g_live;
    if (g_tracking) tracked().erase(this);
}

void Ref::setTracking(bool on) {
    g_tracking = on;
    if (!on) tracked().clear();
}

bool Ref::isAlive(const Ref* p, std::uint64_t serial) {
    auto it = tracked().find(p);
    return it != tracked().end() && it->second == serial;
}

void Ref::retain() {
    assert(_refCount > 0);
    ++_refCount;
}

void Ref::release() {
    assert(_refCount > 0);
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
