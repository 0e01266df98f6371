// Named demo scenes that the executable can open directly (`--scene NAME`).
// A demo registers a factory from a static initialiser; the host looks the
// name up and runs what the factory makes.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {
class Scene;
}

class DemoScenes {
public:
    using Factory = std::function<eng::Scene*()>;

    // The first registration of a name wins, as in the class registry.
    static void add(const std::string& name, Factory factory);
    // A new scene (under automatic release) for `name`, or nullptr when the name is
    // unknown or its factory fails.
    static eng::Scene* create(const std::string& name);
    static std::vector<std::string> names();
};
