#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/scene/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace drennholt {

/// The owner's health on the HUD: a figure that darkens, a flash for each hit, and a warning near the end.
/// Until it is bound it shows nothing.
class HealthDisplay {
public:
    void Bind();

    void Show(float health, float maxHealth);
    void Flicker();
    void FlashScreen() const;

    Ref<AudioSource> criticalSound;

private:
    void StartCriticalFlicker();
    void StopCriticalFlicker() const;

    Ref<Image> healthBar;
    Ref<CanvasGroup> criticalHealthCanvasGroup;
    Ref<CanvasGroup> screenDamageCanvas;
    Tween barFlicker;
    Tween criticalFlicker;
};

} // namespace drennholt
