#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/input/Key.h"
#include "engine/scene/Tween.h"
#include "engine/ui/AnchoredRect.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "game/career/contracts/CompanyContractsManager.h"

#include <optional>
#include <string>
#include <vector>

namespace drennholt {

/// The lobby's contract board: a Daily and a Weekly tab of mission cards with their progress, rewards and
/// claim buttons, claim-all, the reroll and reset tokens and the countdown to the tab's next reset. It
/// finds its widgets by name below its object (see the names below), and changes contracts only through
/// the manager. Animations run on real time.
class CompanyContractsPanelUI : public Component {
public:
    struct RewardSlotBinding {
        Ref<SceneObject> root;
        Ref<Image> icon;
        Ref<Label> quantityText;
        Ref<Label> titleText;
        Sprite defaultSprite;
    };

    struct MissionCardBinding {
        Ref<SceneObject> root;
        Ref<AnchoredRect> rect;
        Ref<CanvasGroup> canvasGroup;
        Ref<Image> bodyImage;
        Ref<Label> numberText, titleText, descriptionText;
        Ref<Slider> slider;
        Ref<Button> claimButton;
        Ref<Image> claimButtonImage;
        Ref<Label> claimButtonText;
        std::vector<RewardSlotBinding> rewardSlots;
        Vec2 originalPosition{};
        Vec3 originalScale{1};
        Quat originalRotation = kNoRotation;
        Color originalBodyColor{1, 1, 1, 1};
        std::optional<CompanyContractSnapshot> snapshot;
    };

    struct ButtonVisualTemplate {
        Sprite sprite;
        Color imageColor{1, 1, 1, 1};
        Color textColor{1, 1, 1, 1};
    };

    // OpenPanel, ClosePanel, TogglePanel and HideImmediate, like the feedback below, are in
    // CompanyContractsPanelUIMotion.cpp.
    void OpenPanel();
    void ClosePanel();
    void TogglePanel();
    void ShowDaily() { ShowTab(CompanyContractCadence::Daily); }
    void ShowWeekly() { ShowTab(CompanyContractCadence::Weekly); }
    void ClaimAll();
    void UseRerollToken();
    void UseResetToken();
    void RefreshAll();
    void HideImmediate();

    bool IsOpen() const { return isOpen; }
    const std::vector<MissionCardBinding>& Cards(CompanyContractCadence cadence) const {
        return cadence == CompanyContractCadence::Daily ? dailyCards : weeklyCards;
    }

    /// Off in the shipped game.
    bool debugKeyboardToggle = false;
    Key debugToggleKey = Key::K;
    bool startHidden = true;
    CompanyContractCadence startingTab = CompanyContractCadence::Daily;
    /// Without one, the clips play on the scene's `DopamineManager`, which also celebrates the claims.
    Ref<AudioSource> audioSource;
    AudioClipPtr openClip, closeClip, tabClip, claimClip, completeClip, deniedClip;
    Sprite silverRewardSprite, goldRewardSprite, cxpRewardSprite, rerollTokenRewardSprite,
        resetTokenRewardSprite, tokenRewardSprite;
    float passiveRefreshSeconds = 1;
    Sprite selectedTabSprite, unselectedTabSprite;

private:
    using Cadence = CompanyContractCadence;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

    void BindHierarchy();
    void BindCards(SceneObject* holder, std::vector<MissionCardBinding>& cards);
    void CaptureTemplates();
    bool ResolveManager();
    void Link(CompanyContractsManager* next);
    void Unlink();
    void RefreshCountsAndTimer();
    void RefreshTabVisuals();
    void RefreshCards();
    void BindCard(MissionCardBinding& card, const CompanyContractSnapshot* snapshot, int number);
    void BindClaimButton(MissionCardBinding& card);
    Sprite RewardSprite(CompanyContractRewardType type, const Sprite& fallback) const;
    void ShowTab(Cadence cadence);
    void ClaimCard(MissionCardBinding& card);
    void OnContractCompleted(const CompanyContractSnapshot& snapshot);

    std::vector<MissionCardBinding>& CardsOf(Cadence cadence) {
        return cadence == Cadence::Daily ? dailyCards : weeklyCards;
    }
    std::vector<MissionCardBinding*> ShownCards(Cadence cadence);

    // Feedback, in CompanyContractsPanelUIMotion.cpp: how the board moves and sounds.
    void PlayClip(const AudioClipPtr& clip) const;
    void Denied();
    void PlayRewardFeedback(const CompanyContractDefinition* definition) const;
    void EntryPose(Cadence cadence);
    void CardsIn(Cadence cadence, float stagger, const Sequence* into = nullptr, float at = 0);
    void PulseTab(Cadence cadence) const;
    void PunchScale(const Ref<SceneObject>& target, float amount, float duration, int vibrato,
                    float elasticity, float delay = 0) const;

    std::vector<MissionCardBinding> dailyCards, weeklyCards;
    Ref<AnchoredRect> popupRect;
    Ref<CanvasGroup> popupGroup;
    Vec2 popupPosition{};
    Vec3 popupScale{1};
    Quat popupRotation = kNoRotation;
    Ref<CanvasGroup> panelGroup;
    Ref<Image> overlayImage;
    Ref<Button> dailyTab, weeklyTab, claimAllButton, rerollButton, resetButton;
    Ref<Label> resetTimeText, rerollCountText, resetCountText;
    ButtonVisualTemplate inProgressTemplate, claimTemplate;
    Cadence currentCadence = Cadence::Daily;
    Ref<CompanyContractsManager> manager;
    Sequence sequence;
    RoutineHandle linkRoutine;
    float refreshTimer = 0;
    bool isOpen = false;
    bool isAnimating = false;
    bool hasBound = false;
};

/// "167:59:59"; "00:00:00" for a time that is unknown or past.
std::string FormatContractCountdown(UtcTicks nextReset, UtcTicks now);

} // namespace drennholt
