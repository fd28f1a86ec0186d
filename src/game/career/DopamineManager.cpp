/*
 * Each celebration is a bundle of objects and sounds given to one shared routine, which shows the
 * objects, plays the sounds, waits and hides the objects again. One flag guards them all, so a
 * coin shower also holds off confetti.
 */
#include "game/career/DopamineManager.h"

#include "engine/scene/Device.h"

namespace drennholt {

void DopamineManager::ConfettiBurst() {
    Show({{confettiEffect}, {confettiSound}});
}

void DopamineManager::GoldCoins() {
    Show({{goldCoin}, {coinSound}});
}

void DopamineManager::SilverCoins() {
    Show({{silverCoin}, {coinSound}});
}

void DopamineManager::ConfettiGold() {
    Show({{confettiEffect, goldCoin}, {confettiSound, coinSound}});
}

void DopamineManager::ConfettiSilver() {
    Show({{confettiEffect, silverCoin}, {confettiSound, coinSound}});
}

void DopamineManager::Show(Effect effect) {
    if (isPlayingEffect)
        return;
    // Set before the routine's first wait, so a second request in the same frame is already dropped.
    isPlayingEffect = true;
    StartRoutine(ShowFor(std::move(effect)));
}

// Takes the effect by value, so that it lives in the coroutine across the wait, after `Show` has
// returned.
Routine DopamineManager::ShowFor(Effect effect) {
    for (const Ref<SceneObject>& object : effect.objects)
        if (object)
            object->SetActive(true);
    if (audioSource)
        for (const AudioClipPtr& sound : effect.sounds)
            if (sound)
                audioSource->PlayOneShot(sound);
    co_await Seconds(kShowSeconds);
    // Checked again, since an object may have gone during the wait.
    for (const Ref<SceneObject>& object : effect.objects)
        if (object)
            object->SetActive(false);
    // Cleared last, so that a new celebration cannot have its objects hidden by this one.
    isPlayingEffect = false;
}

void DopamineManager::PlayRandomRewardSound() {
    if (rewardSounds.empty() || !audioSource) {
        LogWarning("Reward sounds array is empty or AudioSource is missing!");
        return;
    }
    audioSource->PlayOneShot(Rng().Pick(rewardSounds));
}

} // namespace drennholt
