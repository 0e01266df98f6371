// The hot chocolate's steps in their order, each with the change that brings it in: from the food
// choice a page turn into the pot, the cream, the overlay before spooning it into the small bowls,
// the colours, the pour into the cup, the cream on top after a plain change, the decoration, and
// the eat step pushed over the decoration (whose back button returns to it); next, from there,
// starts a new hot chocolate with the scene stack dropped to its root. A step that reads the
// hand-over picture names the sample of it that --start gives it.
#include "common/frame/StepFlow.h"
#include "hotchocolate/HotchocolateAddIngredients.h"
#include "hotchocolate/HotchocolateChooseRainbowFlavors.h"
#include "hotchocolate/HotchocolateDecorationLayer.h"
#include "hotchocolate/HotchocolateEatLayer.h"
#include "hotchocolate/HotchocolateMakeCream.h"
#include "hotchocolate/HotchocolatePourInBowl.h"
#include "hotchocolate/HotchocolatePourInCup.h"
#include "hotchocolate/HotchocolatePutCream.h"

namespace {

const bool hotchocolateFlow = StepFlow::add(StepFlow(
    "Hotchocolate",
    {
        StepFlow::step<HotchocolateAddIngredients>(SceneChange::pageTurn(1.8f)),
        StepFlow::step<HotchocolateMakeCream>(SceneChange::pageTurn(1.8f)),
        StepFlow::step<HotchocolatePourInBowl>(SceneChange::plain().throughOverlay()),
        StepFlow::step<HotchocolateChooseRainbowFlavors>(SceneChange::pageTurn(1.8f)),
        StepFlow::step<HotchocolatePourInCup>(SceneChange::pageTurn(1.8f)),
        StepFlow::step<HotchocolatePutCream>(SceneChange::plain()),
        StepFlow::step<HotchocolateDecorationLayer>(SceneChange::pageTurn(1.8f)),
        StepFlow::step<HotchocolateEatLayer>(SceneChange::fade(0.8f).fromRoot().pushed().throughOverlay(),
                                             "Hotchocolate/handover_sample.png"),
    },
    SceneChange::pageTurn(1.2f).fromRoot().throughOverlay()));

} // namespace
