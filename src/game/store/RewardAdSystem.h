#pragma once

#include "engine/scene/Singleton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/store/ImageLook.h"
#include "game/store/RewardLadder.h"

namespace drennholt {

/// The daily reward ladder of the main menu. Each press of the reward button is a rewarded ad that the game
/// answers without an ad, and pays the next of five slots; a day after the slots were drawn they are drawn
/// anew, however many were collected. Damaged stored values start a fresh ladder.
class RewardAdSystem : public Component, public Singleton<RewardAdSystem> {
public:
    void OnWatchAdButtonPressed();
    /// For testing by hand: a fresh ladder now.
    void DebugForceResetNow();

    int Collected() const;
    const std::array<int, reward_ladder::kSlots>& Rewards() const { return rewards; }
    UtcTicks NextResetTimeUtc() const { return nextResetTimeUtc; }

    // One of each per slot.
    std::array<Ref<Image>, reward_ladder::kSlots> backgroundImages;
    std::array<Ref<Image>, reward_ladder::kSlots> rewardImages;
    std::array<Ref<Label>, reward_ladder::kSlots> rewardValues;
    Ref<Button> rewardButton;
    Ref<Label> resetTimerText;
    Sprite silverCoinSprite;
    Sprite goldCoinSprite;
    /// On a slot already collected, and on one still to come.
    ImageLook rewardedImage;
    ImageLook unrewardedImage;
    /// Logs each step.
    bool debugMode = false;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    void LoadOrInitRewards();
    void SetupRewards();
    void AssignRewardsUI() const;
    void UpdateTimerText() const;
    void UpdateButtonInteractivity() const;
    void RewardReceivedSafe();
    void GiveReward(int slot) const;
    Routine HandleRewardCycle();
    void StartCycle();
    template <class... Args>
    void Note(fmt::format_string<Args...> format, Args&&... args) const;

    std::array<int, reward_ladder::kSlots> rewards{};
    UtcTicks nextResetTimeUtc = 0;
    bool isRewardAvailable = true;
    RoutineHandle cycle;
};

} // namespace drennholt
