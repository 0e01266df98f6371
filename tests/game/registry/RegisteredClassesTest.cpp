// The class registry of the game as it ships: exactly the classes the game creates by name, each
// made by its name as an object of that class once it is built. A class not built yet is absent
// (the home screen's play stays put while its next screen is missing); when one lands, its row
// here is switched to built.
#include "game/support/GameFixture.h"

#include "common/frame/BaseStepLayer.h"
#include "common/registry/DynObject.h"

#include "engine/base/Ref.h"
#include "engine/base/TypeName.h"

#include <algorithm>

namespace {

struct Registered {
    const char* name;
    bool built;
    bool screen; // a screen the game can be started at (--start)
};

const Registered kRegistry[] = {
    // Screens of the foods and the food choice, opened by name.
    {"ChooseLayer", true, true},
    {"HotchocolateAddIngredients", true, true},
    {"HotchocolateMakeCream", true, true},
    {"HotchocolatePourInBowl", true, true},
    {"HotchocolatePourInCup", true, true},
    {"HotchocolatePutCream", true, true},
    {"ToastBakeLayer", true, true},
    {"ToastAddIngredients", true, true},
    {"ToastPourInBowl", true, true},
    {"ToastPutCream", true, true},
    {"ToastAddSpinkleLayer", true, true},
    // The framework's classes.
    {"DynObject", true, false},
    {"StudioLayer", true, false},
    {"AblumLayer", true, false},
    {"ZoComponent", true, false},
    {"TouchComponent", true, false},
    {"TouchMoveComponent", true, false},
    {"MoveHideShade", true, false},
    {"TouchNodeComponent", true, false},
    {"TimerChangeComponent", true, false},
    {"DragFall", true, false},
    {"AccleComponent", true, false},
    {"AccleRoteComponent", true, false},
    {"TouchAccleRoteComponent", true, false},
};

// Classes the test runner registers for its own cases (they are not in the game's executable);
// some are registered while a case runs, so they are there or not depending on what ran first.
const char* const kTestClasses[] = {"RegFailing", "RegFirst", "RegSecond", "RegNoCreate", "TickingComponent"};

class RegisteredClassesTest : public GameFixture {};

TEST_F(RegisteredClassesTest, HoldsExactlyTheBuiltClassesOfTheTable) {
    std::vector<std::string> registered = DynObject::registeredNames();
    std::erase_if(registered, [](const std::string& name) {
        return std::find(std::begin(kTestClasses), std::end(kTestClasses), name) != std::end(kTestClasses);
    });
    std::vector<std::string> expected;
    for (const Registered& r : kRegistry)
        if (r.built) expected.push_back(r.name);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(registered, expected);
}

TEST_F(RegisteredClassesTest, EachBuiltNameMakesAnObjectOfItsClass) {
    useBuiltResources();
    for (const Registered& r : kRegistry) {
        if (!r.built) continue;
        SCOPED_TRACE(r.name);
        DynObject* object = DynObject::createDynObject(r.name);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(eng::typeName(*object), r.name);
        if (!dynamic_cast<eng::Ref*>(object)) delete object; // the bare base is not reference counted
    }
}

TEST_F(RegisteredClassesTest, TheRegisteredScreensAreTheStartableOnes) {
    std::vector<std::string> screens;
    for (const Registered& r : kRegistry)
        if (r.built && r.screen) screens.push_back(r.name);
    std::sort(screens.begin(), screens.end());
    EXPECT_EQ(DynObject::registeredSteps(), screens);
}

} // namespace
