// The pool of objects whose creation reference is given back once per frame.
// The director drains it after every tick, so an object that nobody retained
// during the frame goes away then.
#pragma once

#include <vector>

namespace eng {

class Ref;

class AutoreleasePool {
public:
    static AutoreleasePool& current();
    // What is still pooled when the process ends is given back too, so leak checks
    // only report objects that something really kept.
    ~AutoreleasePool();

    void add(Ref* object) { _objects.push_back(object); }
    // Releases every pooled object; objects autoreleased while draining wait for the next drain.
    void drain();
    bool contains(const Ref* object) const;
    std::size_t size() const { return _objects.size(); }

private:
    std::vector<Ref*> _objects;
};

} // namespace eng
