#pragma once

#include "engine/ui/CanvasGroup.h"

namespace drennholt {

/// A cover that starts opaque and fades away, letting clicks through from the moment it begins.
class FadeInOneSec : public Component {
public:
    float fadeDuration = 1;
    /// Scaled seconds.
    float delay = 0;
    bool startOnAwake = true;

    void FadeOut();

private:
    void OnCreate() override;
    void OnStart() override {
        if (startOnAwake)
            FadeOut();
    }

    Ref<CanvasGroup> group;
};

} // namespace drennholt
