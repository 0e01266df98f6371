// A named behaviour attached to one node. The node tells it when it is added,
// removed, enters or leaves the running scene, and steps it every tick.
#pragma once

#include "engine/base/Ref.h"

#include <string>

namespace eng {

class Node;

class Component : public Ref {
public:
    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    Node* getOwner() const { return _owner; }
    void setOwner(Node* owner) { _owner = owner; }
    bool isEnabled() const { return _enabled; }
    virtual void setEnabled(bool enabled) { _enabled = enabled; }

    // A detached copy for a cloned node, under automatic release; nullptr for components that
    // belong to one attachment only (the default).
    virtual Component* clone() const { return nullptr; }

    virtual void onAdd() {}
    virtual void onRemove() {}
    virtual void onEnter() {}
    virtual void onExit() {}
    virtual void update(float dt) {}

protected:
    Component() = default;

    std::string _name;
    Node* _owner = nullptr;
    bool _enabled = true;
};

} // namespace eng
