/*
 * Builds the reward celebration on a screen of its own: confetti, a gold coin and a silver coin,
 * with their sounds. The DopamineManager on that screen is given all of them, and the caller gets
 * the manager back. Nothing here looks for an existing one, so each call makes another.
 */
#include "content/CareerScreens.h"
#include "content/ui/Controls.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/Device.h"
#include "engine/ui/ParticleGraphic.h"
#include "game/career/DopamineManager.h"

namespace drennholt {

namespace {

using namespace theme;

constexpr float kCoinSize = 160;

/// An effect bursts whenever it is switched on, so it waits switched off.
SceneObject& AddBurst(SceneObject& parent, std::string name, std::string_view effect) {
    SceneObject& object = AddRect(parent, std::move(name), {.ignoresLayout = true});
    object.Add<ParticleGraphic>(ParticleEffect::Load(effect));
    return object;
}

/// A coin of the reward's kind, with coins falling from it.
SceneObject& AddCoin(SceneObject& screen, std::string name, const Sprite& icon) {
    SceneObject& coin = AddIcon(screen, std::move(name), icon, kCoinSize).Object();
    // The burst is a child of the coin, so it follows the coin's switching on and off. That is why
    // the loop in WireRewardFeedback handles the coins and not their bursts.
    AddBurst(coin, "Coins", "coins");
    return coin;
}

} // namespace

DopamineManager& WireRewardFeedback() {
    DopamineManager* made = nullptr;
    // The callback must have run by the time Wire returns, since it sets the pointer that is
    // dereferenced at the end.
    World().Wire([&] {
        SceneObject& screen = AddScreen("RewardFeedback", kToastLayer);
        DopamineManager& feedback = screen.Add<DopamineManager>();
        feedback.confettiEffect = AddBurst(screen, "Confetti", "confetti");
        feedback.goldCoin = AddCoin(screen, "GoldCoin", Icon("reward_gold"));
        feedback.silverCoin = AddCoin(screen, "SilverCoin", Icon("reward_silver"));
        feedback.audioSource = &screen.Add<AudioSource>(SoundSettings{.positional = false});
        feedback.confettiSound = AudioClip::Load("scanner_sum");
        feedback.coinSound = AudioClip::Load("career_reward");
        feedback.rewardSounds = {AudioClip::Load("career_reward"), AudioClip::Load("scanner_found")};
        for (const Ref<SceneObject>& effect :
             {feedback.confettiEffect, feedback.goldCoin, feedback.silverCoin})
            effect->SetActive(false);
        made = &feedback;
    });
    return *made;
}

} // namespace drennholt
