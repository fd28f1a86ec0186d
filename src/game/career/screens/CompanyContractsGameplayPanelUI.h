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

#include <string>
#include <vector>

namespace drennholt {

/// One row of the in-run contract list, bound to its object by the children's names.
struct CompanyGameplayContractSlotUI {
    bool IsReady() const { return static_cast<bool>(root); }
    /// Fills what is missing from "MissionTitle", "MissionDescription", "ProgressText", "SilverQuantity",
    /// "CxpQuantity", "SilverImage", "CxpImage" and the first slider below the root.
    void BindFromHierarchy(const Sprite& silverSprite, const Sprite& cxpSprite);
    void SetVisible(bool visible) const;
    void ResetTransform() const;

    Ref<SceneObject> root;
    Ref<Label> titleText, descriptionText, statusText, silverQuantityText, cxpQuantityText;
    Ref<Image> silverIcon, cxpIcon;
    Ref<Slider> progressSlider;
    Ref<Graphic> progressFillGraphic, backgroundGraphic;
    Ref<AnchoredRect> rectTransform;
    Vec2 originalAnchoredPosition{};
    Vec3 originalScale{1};
    Color originalBackgroundColor{1, 1, 1, 1};
    bool hasOriginalBackgroundColor = false;
};

/// The pop-up that lists today's contracts during a run. It only reads them: claims are the lobby board's.
/// A daily contract completed in play refreshes it and sounds, open or not.
class CompanyContractsGameplayPanelUI : public Component {
public:
    void OpenPopup();
    void ClosePopup();
    void TogglePopup();
    /// A completion pass keeps the rows' flash colours.
    void RefreshUI(bool completionPass = false);
    void UpdateResetTimer();
    void HideImmediate();

    bool IsOpen() const { return isOpen; }

    float waitForManagerSeconds = 8;
    Ref<SceneObject> popupRoot;
    Ref<CanvasGroup> popupCanvasGroup;
    Ref<AnchoredRect> popupPanel;
    Ref<Button> openButton;
    Ref<Button> closeButton;
    Ref<Label> resetTimeText;
    std::vector<CompanyGameplayContractSlotUI> dailySlots;
    Sprite silverRewardSprite, cxpRewardSprite;
    std::string inProgressText = "IN PROGRESS";
    std::string completedText = "COMPLETED";
    std::string noContractsText = "AWAITING ORDERS";
    std::string boardOfflineText = "CONTRACT BOARD OFFLINE";
    std::string waitingText = "WAITING";
    Color inProgressColor{0.1f, 0.77f, 1, 1};
    Color completedColor{1, 0.82f, 0.18f, 1};
    bool useUnscaledTime = true;
    /// A completion also celebrates through the scene's `DopamineManager`.
    bool useDopamineManager = true;
    Ref<AudioSource> audioSource;
    AudioClipPtr openClip, closeClip, contractCompletedClip;
    float openDuration = 0.34f;
    float closeDuration = 0.2f;
    float rowStaggerDelay = 0.055f;
    float passiveRefreshSeconds = 1;
    bool debugMode = false;
    Key debugToggleKey = Key::M;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

    Routine BindWhenReady();
    void Bind(CompanyContractsManager* next);
    void Apply(CompanyGameplayContractSlotUI& row, const CompanyContractSnapshot* snapshot,
               bool completionPass);
    void ShowEmptyState();
    void PlayClip(const AudioClipPtr& clip, float volume) const;
    void PlayCompletionFeedback() const;

    Ref<CompanyContractsManager> manager;
    RoutineHandle bindRoutine;
    Sequence sequence;
    float refreshTimer = 0;
    bool isOpen = false;
    Vec2 restingPosition{};
    Vec3 restingScale{1};
    Quat restingRotation = kNoRotation;
};

} // namespace drennholt
