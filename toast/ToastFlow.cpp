// The toast's steps in their order, each with the change that brings it in: from the food choice a
// page turn into the toaster, then the spread mixed, spooned into the small bowl, coloured after
// the overlay, spread on the toast, the sprinkles after a long fade and the eat step after the
// overlay; next, from there, starts a new toast. A step that reads the hand-over picture names the
// sample of it that --start gives it.
#include "common/frame/StepFlow.h"
#include "toast/ToastAddIngredients.h"
#include "toast/ToastAddSpinkleLayer.h"
#include "toast/ToastBakeLayer.h"
#include "toast/ToastChooseFlavors.h"
#include "toast/ToastEatLayer.h"
#include "toast/ToastPourInBowl.h"
#include "toast/ToastPutCream.h"

namespace {

const bool toastFlow = StepFlow::add(
    StepFlow("Toast",
             {
                 StepFlow::step<ToastBakeLayer>(SceneChange::pageTurn(1.8f)),
                 StepFlow::step<ToastAddIngredients>(SceneChange::pageTurn(1.8f)),
                 StepFlow::step<ToastPourInBowl>(SceneChange::pageTurn(1.8f)),
                 StepFlow::step<ToastChooseFlavors>(SceneChange::pageTurn(1.8f).throughOverlay()),
                 StepFlow::step<ToastPutCream>(SceneChange::pageTurn(1.8f)),
                 StepFlow::step<ToastAddSpinkleLayer>(SceneChange::fade(2.0f), "Toast/handover_sample.png"),
                 StepFlow::step<ToastEatLayer>(SceneChange::fade(1.0f).throughOverlay(),
                                               "Toast/eat_handover_sample.png"),
             },
             SceneChange::pageTurn(1.2f).fromRoot().throughOverlay()));

} // namespace
