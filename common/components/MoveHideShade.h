// A drag onto targets that hides the owner's own picture (the one with the
// shadow) while it moves: a "noshade" child stays visible, a "moving" child
// is shown only while moving. The picture comes back when the drag returns.
#pragma once

#include "common/components/TouchMoveComponent.h"

class MoveHideShade : public TouchMoveComponent {
    DYN_DECLARE_CLASS(MoveHideShade)

    static MoveHideShade* create();
    bool init() override;

protected:
    MoveHideShade() = default;
    void hideShade();
    void showShade();
};
