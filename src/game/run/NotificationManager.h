#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/scene/Singleton.h"
#include "engine/scene/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/run/DeathPanelElement.h"
#include "game/run/SaleRules.h"
#include "platform/localisation/LocalisedLabel.h"

#include <array>
#include <functional>
#include <set>

namespace drennholt {

struct Item;

/// The HUD of a run on this peer: the run clock, the item and sale pop-ups, the days-left banner, the
/// players' board, the quota's sequences and the rewards-and-exit panel. It owns no shared state: each piece
/// shows because something on this peer asks for it, mostly through `RoundEvents`.
class NotificationManager : public Component, public Singleton<NotificationManager> {
public:
    /// One row of the players' board.
    struct PlayerRow {
        Ref<Label> playerName;
        Ref<Label> playerNotes;
        Ref<Label> playerLifeStatus;
    };

    // The run clock, in the session's simulation seconds.
    void StartClockTimer(double startTime, double endTime);
    void EndClockTimer();
    void ForceResetHourPanel();
    void ShowHourPanel(bool playIntro);
    void HideHourPanel(bool force);
    void ResetHourPanel();
    /// The clock panel for five seconds, whatever the clock does.
    void ShowTemporarily();
    /// "m:ss" of what is left, in whole seconds.
    static std::string ClockText(double remaining);

    void ShowItemPopup(const Item& item, int value);
    void PopupSoldItems(const SoldItemsTally& tally);
    void ShowQuotaTimeLeft();
    void LastDayHint();
    /// That the profile cannot be saved, which the save scheduler asks the HUD to tell once.
    void SaveFailedHint();
    void PopupPlayerRewards();
    void StartMetQuotaRoutine();
    void StartEndingRoutine();
    void ShowRewardsAndExit();
    /// At the spawn and after each blink: the eyelids open, and then the overlay goes.
    void OpenEyes();

    static void PopInUIElement(const Ref<SceneObject>& element, float duration, Ease ease);
    static void PopOutUIElement(const Ref<SceneObject>& element, float duration, Ease ease);

    bool isTimerRunning = false;
    double clockStartTime = 0;
    double clockEndTime = 0;
    bool hasShownHourPanel = false;
    int rewardSilver = 0;
    int rewardGold = 0;

    // Set by the scene.
    Ref<SceneObject> hourPanel;
    Ref<CanvasGroup> hourCanvasGroup;
    Ref<Label> hourTime;
    Ref<AudioSource> hourIntroSound;
    Ref<SceneObject> itemPopupPanel;
    /// Builds one row of the item pop-up under the panel: its name, value and icon.
    std::function<SceneObject&(SceneObject& parent, const std::string& name, int value, Sprite icon)>
        itemPopupObject;
    Ref<AudioSource> notificationAudioSource;
    AudioClipPtr itemPopupSound;
    Ref<SceneObject> profitPanel;
    Ref<CanvasGroup> profitCanvasGroup;
    Ref<SceneObject> anchorItemSold;
    std::function<void(SceneObject& parent, const std::string& text)> soldItemObject;
    Ref<Label> totalProfit;
    AudioClipPtr profitPopupClip;
    Ref<SceneObject> quotaTimeLeftPanel;
    Ref<LocalisedLabel> quotaLeftText;
    Ref<Image> quotaTimeLeftImage;
    Ref<SceneObject> popUpLastDay;
    Ref<SceneObject> popUpSaveFailed;
    Ref<SceneObject> playerRewardPanel;
    Ref<CanvasGroup> playerCanvasGroup;
    std::vector<PlayerRow> playerDetailElement;
    Ref<Label> totalItemsValue;
    Ref<Label> totalItemsCollected;
    Ref<SceneObject> metQuotaPanel;
    std::array<Ref<CanvasGroup>, 3> metQuotaSteps;
    Ref<SceneObject> firedPanel;
    std::array<Ref<CanvasGroup>, 3> firedSteps;
    Ref<AudioSource> lifeSupportOff;
    Ref<SceneObject> exitDeathPanel;
    Ref<CanvasGroup> exitPanelCanvasGroup;
    Ref<CanvasGroup> silverCanvas;
    Ref<Label> silverQuantity;
    Ref<CanvasGroup> goldCanvas;
    Ref<Label> goldQuantity;
    Ref<CanvasGroup> exitButton;
    Ref<SceneObject> eyeBlink;
    Ref<Eyelids> eyeBlinkAnimator;

private:
    void OnCreate() override;
    void OnFrame() override;
    Routine ClockRoutine();
    Routine BoardRoutine();
    Routine StepsRoutine(Ref<SceneObject> panel, std::array<Ref<CanvasGroup>, 3> steps);
    Routine RewardsRoutine();
    Routine FadeCanvasGroup(Ref<CanvasGroup> group, float duration);
    bool LocalPlayerInBetween() const;

    std::set<std::string> shownItems;
    RoutineHandle clock;
    RoutineHandle board;
    Tween hourTween;
};

} // namespace drennholt
