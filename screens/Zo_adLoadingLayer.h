// The game's advertisement loading overlay: the loading artwork over the
// running scene while the advertising service is asked for a full-screen
// advertisement; it waits at most 3 s unless one is open.
#pragma once

#include "common/frame/AdLoadingLayerBase.h"

class StudioLayer;

class Zo_adLoadingLayer : public AdLoadingLayerBase {
public:
    static Zo_adLoadingLayer* create();
    bool init() override;
    void onEnterTransitionDidFinish() override;

    StudioLayer* getStudioLayer() const { return _studioLayer.get(); }

protected:
    Zo_adLoadingLayer() = default;
    eng::RefPtr<StudioLayer> _studioLayer;
};
