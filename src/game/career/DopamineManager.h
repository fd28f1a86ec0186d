#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/scene/Singleton.h"

#include <vector>

namespace drennholt {

/// Celebrates a reward with confetti, coins and their sounds for a few seconds. One celebration at a time:
/// a request while one shows is dropped. The newest in a scene answers; a reader that finds none skips it.
class DopamineManager : public Component, public Singleton<DopamineManager> {
public:
    /// Of scaled time, so a paused game keeps it showing.
    static constexpr double kShowSeconds = 6;

    void ConfettiBurst();
    void GoldCoins();
    void SilverCoins();
    void ConfettiGold();
    void ConfettiSilver();
    /// Whether or not a celebration shows.
    void PlayRandomRewardSound();

    Ref<SceneObject> confettiEffect;
    Ref<SceneObject> goldCoin;
    Ref<SceneObject> silverCoin;
    AudioClipPtr confettiSound;
    AudioClipPtr coinSound;
    std::vector<AudioClipPtr> rewardSounds;
    Ref<AudioSource> audioSource;

    /// From the request until its effects are hidden again.
    bool isPlayingEffect = false;

private:
    struct Effect {
        std::vector<Ref<SceneObject>> objects;
        std::vector<AudioClipPtr> sounds;
    };

    void OnCreate() override { BecomeInstance(); }
    void Show(Effect effect);
    Routine ShowFor(Effect effect);
};

} // namespace drennholt
