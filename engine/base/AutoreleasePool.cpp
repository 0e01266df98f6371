/*
 * Collects Ref pointers in one process-wide pool and gives back one reference per entry when
 * drained.
 */
#include "engine/base/AutoreleasePool.h"

#include "engine/base/Ref.h"

#include <algorithm>

namespace eng {

AutoreleasePool& AutoreleasePool::current() {
    static AutoreleasePool pool;
    return pool;
}

AutoreleasePool::~AutoreleasePool() {
    // Destructors that run during a drain may autorelease more objects, so draining repeats until
    // nothing is left.
    while (!_objects.empty())
        drain();
}

void AutoreleasePool::drain() {
    std::vector<Ref*> batch;
    // Emptying _objects first lets it grow while the loop below walks a separate vector.
    batch.swap(_objects);
    for (Ref* r : batch)
        r->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

} // namespace eng
