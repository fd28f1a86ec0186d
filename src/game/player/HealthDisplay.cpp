/*
 * Drives three HUD pieces that are found by tag: a figure tinted by health, a damage overlay and a
 * pulsing warning panel. Bind has to run first to find them, and it also hides the warning. Show
 * sets the lasting state for a health value, while Flicker and FlashScreen play short effects that
 * return to where they began or fade out.
 */
#include "game/player/HealthDisplay.h"

#include "engine/ui/WidgetProperties.h"
#include "game/player/Tags.h"

namespace drennholt {

namespace {

constexpr float kCriticalHealth = 20;
constexpr float kBeat = 0.25f;
constexpr int kCriticalFlickers = 4;
constexpr float kCriticalDimmest = 0.1f;
constexpr float kFlashAlpha = 0.3f;
constexpr float kFlashSeconds = 0.2f;

constexpr Color Red(float brightness) {
    return {brightness, 0, 0, 1};
}

// The lower bounds are inclusive: 75 gives brightness 0.8, 74 gives 0.7, 39 gives 0.5 and 19 gives
// 0.3.
Color WoundColor(float health) {
    if (health >= 75)
        return Red(0.8f);
    if (health >= 40)
        return Red(0.7f);
    return Red(health >= kCriticalHealth ? 0.5f : 0.3f);
}

} // namespace

void HealthDisplay::Bind() {
    healthBar = FindTagged<Image>(kHealthBodyTag);
    screenDamageCanvas = FindTagged<CanvasGroup>(kScreenDamageCanvasTag);
    criticalHealthCanvasGroup = FindTagged<CanvasGroup>(kCriticalHealthTag);
    StopCriticalFlicker();
}

void HealthDisplay::Show(float health, float maxHealth) {
    // Left running, it would end on the colour that it began with.
    barFlicker.Complete();
    // At zero the figure keeps its last colour, and only the warning is stopped.
    if (healthBar && health > 0)
        healthBar->color = health == maxHealth ? kClear : WoundColor(health);

    if (health > 0 && health < kCriticalHealth)
        StartCriticalFlicker();
    else
        StopCriticalFlicker();
}

// Call it after Show, which completes a running flicker and would cut this one short.
void HealthDisplay::Flicker() {
    barFlicker = TweenTo(ColorOf(healthBar), Red(1), kBeat).Looped(2, Loop::Yoyo);
}

void HealthDisplay::FlashScreen() const {
    Sequence(screenDamageCanvas)
        .Append(TweenTo(AlphaOf(screenDamageCanvas), kFlashAlpha, kFlashSeconds))
        .Append(TweenTo(AlphaOf(screenDamageCanvas), 0, kFlashSeconds));
}

// One run is four pulses of two 0.25 second beats, 2 seconds in all. Calls during a run change
// nothing; once it has ended, the next Show below 20 starts another, sound included.
void HealthDisplay::StartCriticalFlicker() {
    if (!criticalHealthCanvasGroup || criticalFlicker.IsActive())
        return;
    criticalHealthCanvasGroup->Object().SetActive(true);
    if (criticalSound)
        criticalSound->Play();

    const Sequence flicker(criticalHealthCanvasGroup);
    for (int count = 0; count < kCriticalFlickers; ++count)
        for (const float alpha : {1.0f, kCriticalDimmest})
            flicker.Append(TweenTo(AlphaOf(criticalHealthCanvasGroup), alpha, kBeat).Eased(Ease::InOutSine));
    criticalFlicker =
        flicker.OnComplete([panel = criticalHealthCanvasGroup] { panel->Object().SetActive(false); });
}

void HealthDisplay::StopCriticalFlicker() const {
    criticalFlicker.Kill();
    if (criticalHealthCanvasGroup) {
        criticalHealthCanvasGroup->alpha = 0;
        criticalHealthCanvasGroup->Object().SetActive(false);
    }
}

} // namespace drennholt
