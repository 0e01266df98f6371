/*
 * Keeps the demo factories in one table, which add() fills and create() and names() read.
 */
#include "demos/DemoScenes.h"

#include <map>

namespace {
// Made on first use: demos register from static initialisers in any order.
std::map<std::string, DemoScenes::Factory>& registry() {
    static std::map<std::string, DemoScenes::Factory> r;
    return r;
}
} // namespace

void DemoScenes::add(const std::string& name, Factory factory) {
    // Calling an empty std::function throws, so one is turned away here rather than failing later
    // in create().
    if (!factory) return;
    registry().emplace(name, std::move(factory));
}

eng::Scene* DemoScenes::create(const std::string& name) {
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : it->second();
}

std::vector<std::string> DemoScenes::names() {
    std::vector<std::string> out;
    for (auto& [name, factory] : registry())
        out.push_back(name);
    return out;
}
