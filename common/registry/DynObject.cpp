#include "common/registry/DynObject.h"

#include <new>

DynClassInfo DynObject::_classInfo("DynObject", &DynObject::createObject);
DynObject::Registry* DynObject::s_registry = nullptr;

namespace {
const bool dynRegistered_DynObject = (Register(&DynObject::_classInfo), true);
}

void DynObject::Register(DynClassInfo* info) {
    if (!info) return;
    if (!s_registry) s_registry = new Registry();
    s_registry->emplace(info->name, info); // keeps an existing entry
}

DynClassInfo* DynObject::findClassInfo(const std::string& name) {
    if (!s_registry) return nullptr;
    auto it = s_registry->find(name);
    return it == s_registry->end() ? nullptr : it->second;
}

std::vector<std::string> DynObject::registeredNames() {
    std::vector<std::string> names;
    if (s_registry)
        for (const auto& entry : *s_registry)
            names.push_back(entry.first);
    return names;
}

DynObject* DynObject::createDynObject(const std::string& name) {
    DynClassInfo* info = findClassInfo(name);
    if (!info || !info->create) return nullptr;
    return info->create();
}

DynObject* DynObject::createObject() {
    return new (std::nothrow) DynObject();
}

void Register(DynClassInfo* info) {
    DynObject::Register(info);
}
