#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace drennholt {

class CompanyLevelManager;
class CompanyContractsManager;
class StatusManager;

/// What analytics hears without a caller: the session's start and heartbeat, the career's and the
/// contracts' events, and the local player's damage and death, watched four times a second. It lives on
/// the lasting object that analytics makes on first use, and all its clocks are real time.
class FirebasePlayerAnalyticsRuntime : public Component {
public:
    static constexpr float kHookIntervalSeconds = 1;
    static constexpr float kWatchIntervalSeconds = 0.25f;
    /// A smaller fall of health is not damage.
    static constexpr float kDamageThreshold = 0.1f;

    /// Has every device's analytics put one on its lasting object, and answer for the career's user
    /// properties. Once per device, before the first event.
    static void Install();

private:
    void OnEnable() override;
    void OnFrame() override;
    void OnDestroy() override;

    void HookManagersIfNeeded();
    void UnhookLevelManager();
    void UnhookContractsManager();
    void WatchLocalPlayerVitals();
    static StatusManager* FindLocalStatusManager();

    float heartbeatTimer = 0;
    float hookTimer = 0;
    float playerWatchTimer = 0;
    bool sessionStarted = false;
    Ref<CompanyLevelManager> hookedLevelManager;
    Ref<CompanyContractsManager> hookedContractsManager;
    Ref<StatusManager> watchedStatusManager;
    float lastObservedHealth = -1;
    bool observedDeathTracked = false;
    // What the hot bar held at the last watch at which the player was alive: by the time a death is seen,
    // the items have been dropped.
    int lastLivingItems = 0;
    int lastLivingValue = 0;
};

} // namespace drennholt
