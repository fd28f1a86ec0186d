/*
 * Feeds analytics from the running game, partly by listening and partly by polling. Install
 * connects the device's analytics hooks, which add this component to an object. From then on its
 * frame update drives three timers: one sends heartbeats, one keeps the listeners on whichever
 * career and contract managers currently exist, and one compares the local player's health with
 * the previous reading to infer damage and death. The hooked references record where the listeners
 * sit, so they must change together with the connections.
 */
#include "game/observer/FirebasePlayerAnalyticsRuntime.h"

#include "engine/core/EnumNames.h"
#include "engine/scene/Device.h"
#include "game/career/contracts/CompanyContractsManager.h"
#include "game/career/level/CompanyLevelManager.h"
#include "game/items/Inventory.h"
#include "game/items/ItemSlot.h"
#include "game/player/PlayerMatchStatus.h"
#include "game/player/StatusManager.h"
#include "game/profile/FirebasePlayerAnalytics.h"
#include "game/run/RoundManager.h"

namespace drennholt {

namespace {

/// Adds the frame to `timer`, and starts it again once it reaches `interval`.
bool Elapsed(float& timer, float delta, float interval) {
    // With an interval of 0.25 and frames of 0.1 seconds it fires on the third frame, at 0.3. The
    // excess is dropped, so it fires at most once a frame, however long the frame was.
    timer += delta;
    if (timer < interval)
        return false;
    timer = 0;
    return true;
}

using Analytics = FirebasePlayerAnalytics;

std::string RankIdOf(const CompanyRank& rank) {
    // A career without a rank is reported under a fixed word, so events and properties need no
    // case of their own for it.
    return rank ? rank->RankId() : "none";
}

std::string SourceName(CompanyXpSource source) {
    return std::string(EnumName(source));
}

void OnCompanyProgressChanged(const CompanyLevelSnapshot& snapshot) {
    Analytics::SetUserProperty("company_level", std::to_string(snapshot.companyLevel));
    Analytics::SetUserProperty("company_rank", RankIdOf(snapshot.currentRank));
}

/// The device's listener to the analytics hooks.
struct RuntimeInstaller : Referable {
    // Kept in the device's service and not in a static, so each device installs its own listeners
    // once.
    bool installed = false;
};

struct HotBar {
    int items = 0;
    int value = 0;
};

// Filled slots worth 30 and 50 give 2 items and a value of 80. Empty slots are skipped, and
// without an inventory both counts stay zero.
HotBar CountHotBar() {
    HotBar bar;
    if (Inventory* inventory = Inventory::instance())
        for (const Ref<ItemSlot>& slot : inventory->itemSlots)
            if (slot && slot->itemInSlot) {
                ++bar.items;
                bar.value += slot->itemValue;
            }
    return bar;
}

} // namespace

void FirebasePlayerAnalyticsRuntime::Install() {
    RuntimeInstaller& installer = Service<RuntimeInstaller>();
    // The flag is set in the same step as it is tested. A second call returns here and does not
    // connect the hooks twice, which would add two components and double the events.
    if (std::exchange(installer.installed, true))
        return;
    AnalyticsHooks& hooks = Service<AnalyticsHooks>();
    hooks.runtimeCreated.Connect(&installer,
                                 [](SceneObject& object) { object.Add<FirebasePlayerAnalyticsRuntime>(); });
    hooks.careerPropertiesWanted.Connect(&installer, [] {
        // The manager is looked up when the properties are asked for, since it may not exist at
        // installation. Without one, nothing is sent.
        if (CompanyLevelManager* manager = CompanyLevelManager::instance()) {
            const CompanyLevelSnapshot snapshot = manager->GetSnapshot();
            Analytics::SetCareerUserProperties(snapshot.companyLevel,
                                               snapshot.currentRank ? snapshot.currentRank->RankId() : "");
        }
    });
}

void FirebasePlayerAnalyticsRuntime::OnEnable() {
    // The flag outlives a disable, so enabling the component again does not count as a new
    // session.
    if (!std::exchange(sessionStarted, true))
        Analytics::TrackSessionStarted();
}

void FirebasePlayerAnalyticsRuntime::OnFrame() {
    const float delta = Time().UnscaledDelta();
    Analytics::PollFirebaseReady();
    if (Elapsed(heartbeatTimer, delta, Analytics::kHeartbeatIntervalSeconds))
        Analytics::TrackSessionHeartbeat();
    if (Elapsed(hookTimer, delta, kHookIntervalSeconds))
        HookManagersIfNeeded();
    if (Elapsed(playerWatchTimer, delta, kWatchIntervalSeconds))
        WatchLocalPlayerVitals();
}

void FirebasePlayerAnalyticsRuntime::OnDestroy() {
    // The managers may outlive this component, so its listeners are taken off them here.
    UnhookLevelManager();
    UnhookContractsManager();
}

void FirebasePlayerAnalyticsRuntime::HookManagersIfNeeded() {
    // Compares the manager that exists now with the one hooked. The same one needs nothing, a new
    // one takes over the listeners, and a vanished one only clears the reference. Scenes may
    // therefore replace a manager freely, and its events are heard from the next check on, up to
    // about a second later.
    if (CompanyLevelManager* level = CompanyLevelManager::instance(); hookedLevelManager.Get() != level) {
        UnhookLevelManager();
        if (level) {
            hookedLevelManager = *level;
            level->ProgressChanged.Connect(
                this, [](const CompanyLevelSnapshot& snapshot) { OnCompanyProgressChanged(snapshot); });
            level->LevelUpGranted.Connect(this, [](const CompanyLevelUpEvent& event) {
                Analytics::TrackCompanyLevelUp(event.levelBefore, event.levelReached,
                                               SourceName(event.xpSource), event.appliedCxp,
                                               RankIdOf(event.currentSnapshot.currentRank));
            });
            level->PromotionGranted.Connect(this, [](const CompanyPromotionEvent& event) {
                Analytics::TrackCompanyPromotion(event.levelBefore, event.levelReached,
                                                 RankIdOf(event.previousRank), RankIdOf(event.currentRank),
                                                 SourceName(event.xpSource));
            });
            // Progress made before the listeners were connected raised no event here, so the
            // current state is sent once at the hook.
            OnCompanyProgressChanged(level->GetSnapshot());
        }
    }
    if (CompanyContractsManager* contracts = CompanyContractsManager::instance();
        hookedContractsManager.Get() != contracts) {
        UnhookContractsManager();
        if (contracts) {
            hookedContractsManager = *contracts;
            // Builds one listener for each action word. The inner lambda keeps only the pointer,
            // which stays valid because the words passed in are string literals.
            const auto track = [](const char* action) {
                return [action](const CompanyContractSnapshot& snapshot) {
                    Analytics::TrackContractEvent(action, snapshot.ForAnalytics());
                };
            };
            contracts->ContractProgressChanged.Connect(this, track("progress"));
            contracts->ContractCompleted.Connect(this, track("completed"));
            contracts->ContractClaimed.Connect(this, track("claimed"));
            contracts->ContractSetReset.Connect(this, [](CompanyContractCadence cadence) {
                Analytics::TrackContractReset(EnumName(cadence));
            });
        }
    }
}

void FirebasePlayerAnalyticsRuntime::UnhookLevelManager() {
    if (hookedLevelManager) {
        hookedLevelManager->ProgressChanged.Disconnect(this);
        hookedLevelManager->LevelUpGranted.Disconnect(this);
        hookedLevelManager->PromotionGranted.Disconnect(this);
    }
    // Cleared even when there was nothing to disconnect, so that the next check compares against
    // no manager and can hook a new one.
    hookedLevelManager = nullptr;
}

void FirebasePlayerAnalyticsRuntime::UnhookContractsManager() {
    if (hookedContractsManager) {
        hookedContractsManager->ContractProgressChanged.Disconnect(this);
        hookedContractsManager->ContractCompleted.Disconnect(this);
        hookedContractsManager->ContractClaimed.Disconnect(this);
        hookedContractsManager->ContractSetReset.Disconnect(this);
    }
    hookedContractsManager = nullptr;
}

StatusManager* FirebasePlayerAnalyticsRuntime::FindLocalStatusManager() {
    const std::vector<StatusManager*> all = World().FindAll<StatusManager>();
    // Input authority marks this peer's own character among all the copies. The fallback below
    // does not check that the character has spawned, so the caller has to.
    for (StatusManager* status : all)
        if (status->NetObject() && status->IsSpawned() && status->HasInputAuthority())
            return status;
    // Single player, where the one character may lack input authority.
    return all.size() == 1 ? all.front() : nullptr;
}

void FirebasePlayerAnalyticsRuntime::WatchLocalPlayerVitals() {
    // Starts a new watch when there is no character or the old one has despawned. This pass only
    // takes a baseline and reports nothing, so a new character's health is never compared with the
    // last one's. If the character found has not spawned yet, the next watch comes through here
    // again.
    if (!watchedStatusManager || !watchedStatusManager->IsSpawned()) {
        StatusManager* found = FindLocalStatusManager();
        watchedStatusManager = found ? Ref<StatusManager>(*found) : Ref<StatusManager>();
        // Health is networked and is read only after the spawn. Until then -1 stands for no
        // reading, which the damage test below rejects.
        lastObservedHealth = found && found->IsSpawned() ? found->Health.Get() : -1;
        observedDeathTracked = false;
        const HotBar bar = found ? CountHotBar() : HotBar{};
        lastLivingItems = bar.items;
        lastLivingValue = bar.value;
        return;
    }
    const float health = watchedStatusManager->Health.Get();
    // A fall from 80 to 65 reports 15 damage, while one from 80 to 79.95 is under the threshold
    // and reports nothing. Several hits between two watches arrive as one sum, and healing is not
    // reported.
    if (lastObservedHealth >= 0 && health < lastObservedHealth - kDamageThreshold)
        Analytics::TrackPlayerDamage(lastObservedHealth - health, lastObservedHealth, health, "observed");
    const auto* match = watchedStatusManager->Object().Get<PlayerMatchStatus>();
    const bool flaggedDead = match && match->playerDead.Get();
    // Either sign is enough, because the match status can flag a death while health is still above
    // zero.
    const bool dead = health <= 0 || flaggedDead;
    // The latch is touched only when the player is dead, thanks to the short circuit. It lets one
    // report through per death, however many watches see the body, and is released below once the
    // player is alive again.
    if (dead && !std::exchange(observedDeathTracked, true)) {
        const RoundManager* round = RoundManager::instance();
        // The round's networked values are read only while it is spawned. Otherwise the death is
        // still reported, with run 0 and an unknown level.
        const bool readable = round && round->IsSpawned();
        Analytics::TrackPlayerDeath(health <= 0 ? "observed_health_zero" : "observed_dead_state",
                                    readable ? round->currentRun.Get() : 0,
                                    readable ? EnumName(round->selectedRoomLevel.Get()) : "unknown",
                                    lastLivingItems, lastLivingValue);
    }
    if (!dead) {
        observedDeathTracked = false;
        // Counted only while alive, so the counts from before the death survive until it is
        // reported.
        const HotBar bar = CountHotBar();
        lastLivingItems = bar.items;
        lastLivingValue = bar.value;
    }
    // Must come last, since the damage test above needs the previous reading.
    lastObservedHealth = health;
}

} // namespace drennholt
