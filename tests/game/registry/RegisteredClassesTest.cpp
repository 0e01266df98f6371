// The class registry of the game as it ships: exactly the classes the game creates by name, each
// made by its name as an object of that class, and among them the screens the game can be
// started at by name.
#include "game/support/GameFixture.h"

#include "common/frame/BaseStepLayer.h"
#include "common/registry/DynObject.h"

#include "engine/base/Ref.h"
#include "engine/base/TypeName.h"

#include <algorithm>

namespace {

struct Registered {
    const char* name;
    bool screen; // a screen the game can be started at (--start)
};

const Registered kRegistry[] = {
    // Screens registered by name: the home screen's next layer names one of them.
    {"ChooseLayer", true},
    {"HotchocolateAddIngredients", true},
    {"HotchocolateMakeCream", true},
    {"HotchocolatePourInBowl", true},
    {"HotchocolatePourInCup", true},
    {"HotchocolatePutCream", true},
    {"ToastBakeLayer", true},
    {"ToastAddIngredients", true},
    {"ToastPourInBowl", true},
    {"ToastPutCream", true},
    {"ToastAddSpinkleLayer", true},
    // The framework's classes.
    {"DynObject", false},
    {"StudioLayer", false},
    {"AblumLayer", false},
    {"ZoComponent", false},
    {"TouchComponent", false},
    {"TouchMoveComponent", false},
    {"MoveHideShade", false},
    {"TouchNodeComponent", false},
    {"TimerChangeComponent", false},
    {"DragFall", false},
    {"AccleComponent", false},
    {"AccleRoteComponent", false},
    {"TouchAccleRoteComponent", false},
};

// Classes the test runner registers for its own cases (they are not in the game's executable);
// some are registered while a case runs, so they are there or not depending on what ran first.
const char* const kTestClasses[] = {"RegFailing", "RegFirst", "RegSecond", "RegNoCreate", "TickingComponent"};

class RegisteredClassesTest : public GameFixture {};

TEST_F(RegisteredClassesTest, HoldsExactlyTheClassesOfTheTable) {
    std::vector<std::string> registered = DynObject::registeredNames();
    std::erase_if(registered, [](const std::string& name) {
        return std::find(std::begin(kTestClasses), std::end(kTestClasses), name) != std::end(kTestClasses);
    });
    std::vector<std::string> expected;
    for (const Registered& r : kRegistry)
        expected.push_back(r.name);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(registered, expected);
}

TEST_F(RegisteredClassesTest, EachNameMakesAnObjectOfItsClass) {
    useBuiltResources();
    for (const Registered& r : kRegistry) {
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
        if (r.screen) screens.push_back(r.name);
    std::sort(screens.begin(), screens.end());
    EXPECT_EQ(DynObject::registeredSteps(), screens);
}

} // namespace
