#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/input/Key.h"
#include "engine/scene/Tween.h"
#include "engine/ui/AnchoredRect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "game/career/level/CompanyLevelManager.h"

#include <deque>

namespace drennholt {

/// The small "+N" toast that slides in whenever the company XP total grows, however it grew. It watches the
/// total rather than the awards, so XP earned before it found the manager is not shown, and a fall shows
/// nothing. Increases queue up and show one at a time.
class CompanyGameplayCxpNotificationUI : public Component {
public:
    void QueueNotification(int amount);
    /// Queues a random amount from 10 to 70, and grants nothing.
    void TestNotification();
    void DebugQueueRandomNotificationFromButton();
    void DebugQueueNotificationFromButton(int amount);
    void DebugGrantCompanyXpFromButton(int amount);

    bool IsShowing() const { return isShowing; }

    Ref<AnchoredRect> notificationRoot;
    Ref<Label> xpText;
    Ref<CanvasGroup> canvasGroup;
    float hiddenAnchoredY = 65;
    float shownAnchoredY = 0;
    float enterDuration = 0.22f;
    float visibleDuration = 1.4f;
    float exitDuration = 0.18f;
    float delayBetweenNotifications = 0.18f;
    bool useUnscaledTime = true;
    Ref<AudioSource> audioSource;
    AudioClipPtr popupClip;
    float popupVolume = 0.85f;
    bool debugMode = false;
    Key debugKey = Key::L;
    int debugMinCxp = 10;
    int debugMaxCxp = 70;
    bool debugGrantRealCompanyXp = true;
    bool debugLogStatus = true;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

    Routine BindWhenReady();
    void Bind(CompanyLevelManager& next);
    void OnProgressChanged(const CompanyLevelSnapshot& snapshot);
    void ShowNext();
    void HideImmediate();
    void DebugQueueRandomCxp();

    std::deque<int> queue;
    Ref<CompanyLevelManager> manager;
    RoutineHandle bindRoutine;
    Sequence sequence;
    float shownX = 0;
    Vec3 restingScale{1};
    int lastTotalCxp = 0;
    bool hasBaseline = false;
    bool isShowing = false;
};

} // namespace drennholt
