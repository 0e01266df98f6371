// The food records common to both foods: the modules offered on the food-choice screen, the one
// being made, and whether a full-screen advertisement is due at the next choice. Static state
// only, in memory for the life of the process; every start begins with the defaults.
#pragma once

#include <string>
#include <vector>

class FoodData {
public:
    static const std::vector<std::string>& getAllModuleNames() { return ModuleNames; }
    static const std::string& getModuleName() { return moduleName; }
    static void setModuleName(const std::string& name);

    // The food modules, in the order the food-choice screen offers them: each is also the name of
    // that screen's button for it and the prefix of its asset folders and step classes.
    static std::vector<std::string> ModuleNames;
    static std::string moduleName;
    // Set when an eat step is left with its next button; the food-choice screen reads and clears it.
    static bool isHowAds;

    // Back to the defaults (what a new start of the app has).
    static void reset();
};
