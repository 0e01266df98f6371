/*
 * Sets up the shared food records and hands their reset to the game-state reset registry while the
 * program loads, so both paths restore the same defaults.
 */
#include "common/records/FoodData.h"

#include "common/frame/GameState.h"

std::vector<std::string> FoodData::ModuleNames{"Hotchocolate", "Toast"};
std::string FoodData::moduleName = "Hotchocolate";
bool FoodData::isHowAds = false;

namespace {
const bool resetWithTheGame = registerGameStateReset(&FoodData::reset);
}

void FoodData::setModuleName(const std::string& name) {
    if (&name != &moduleName) moduleName = name;
}

void FoodData::reset() {
    ModuleNames = {"Hotchocolate", "Toast"};
    moduleName = "Hotchocolate";
    isHowAds = false;
}
