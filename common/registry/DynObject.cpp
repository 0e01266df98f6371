/*
 * Maps class names to creation records and makes objects by calling the function in the record
 * found. A second, sorted list holds the names of the step screens. Both containers are allocated
 * on first use and never freed, so registration does not depend on the order in which source files
 * are initialised.
 */
#include "common/registry/DynObject.h"

#include <algorithm>
#include <new>

DynClassInfo DynObject::_classInfo("DynObject", &DynObject::createObject);
// Constant initialisation sets this before any dynamic initialiser runs, so it cannot wipe out
// records another file has already added.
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

namespace {
// Made on the first listing: static initialisers of other files may run before this one's.
std::vector<std::string>& stepList() {
    static auto* names = new std::vector<std::string>();
    return *names;
}
} // namespace

const std::vector<std::string>& DynObject::registeredSteps() {
    return stepList();
}

bool DynObject::listStep(const char* className) {
    std::vector<std::string>& names = stepList();
    // Inserting at the lower bound keeps the list sorted and free of duplicates; AppSettings::set
    // runs a binary search on it.
    auto at = std::lower_bound(names.begin(), names.end(), className);
    if (at == names.end() || *at != className) names.insert(at, className);
    return true;
}

DynObject* DynObject::createObject() {
    return new (std::nothrow) DynObject();
}

void Register(DynClassInfo* info) {
    DynObject::Register(info);
}
