#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"

#include <cassert>

namespace eng {

namespace {
std::size_t g_live = 0;
}

Ref::Ref() {
    ++g_live;
}

Ref::~Ref() {
    --g_live;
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
