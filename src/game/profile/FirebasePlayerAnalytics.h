#pragma once

#include "engine/core/Signal.h"
#include "game/profile/AnalyticsText.h"
#include "platform/analytics/AnalyticsEvent.h"

#include <string>
#include <string_view>

namespace drennholt {

class SceneObject;
struct AnalyticsSession;

/// What analytics asks of the folders above it. A device's service; connect before the first event.
struct AnalyticsHooks {
    /// Once, on first use, with the lasting object on which the analytics observer belongs.
    Signal<SceneObject&> runtimeCreated;
    /// The player's user properties are being sent: the career answers with `SetCareerUserProperties`.
    Signal<> careerPropertiesWanted;
};

/// One contract as analytics sees it.
struct TrackedContract {
    std::string contractId;
    /// "Daily" or "Weekly".
    std::string cadence;
    /// The objective type's member name; empty when the contract has no objective.
    std::string objective;
    float progress01 = 0;
    int targetAmount = 0;
    bool isComplete = false;
    bool isClaimed = false;
};

/// Everything that the game reports to analytics. Callable at any time, and never throws: until
/// `FirebaseStarter` is ready the newest 256 calls wait, and after a failed start all are dropped.
class FirebasePlayerAnalytics {
    using Text = std::string_view;

public:
    static constexpr float kHeartbeatIntervalSeconds = 120;

    // The pipeline: FirebasePlayerAnalytics.cpp

    /// `TrackEvent("qv_daily_reward", {{"slot", 2}, {"currency", kGold}})`. Names are sanitised, texts
    /// trimmed and cut to 100 units, and the session's id, scene, time and event count follow while there is
    /// room among 25 parameters.
    static void TrackEvent(Text name, AnalyticsParams parameters = {});
    static AnalyticsParam P(Text key, AnalyticsValue value) { return {std::string(key), std::move(value)}; }

    /// The value is trimmed and cut to 36 units.
    static void SetUserProperty(Text name, Text value);
    static void RefreshUserPropertiesFromPrefs();
    static void RefreshCurrencyUserProperties(int gold, int silver);
    /// `rankId` is empty without a rank.
    static void SetCareerUserProperties(int companyLevel, Text rankId);

    static bool IsReady();
    static void MarkFirebaseReady(bool collectionEnabled);
    /// Catches up with how `FirebaseStarter` ended. Cheap enough for every frame.
    static void PollFirebaseReady();

    static float SessionSeconds();
    static float GetHeartbeatIntervalSeconds() { return kHeartbeatIntervalSeconds; }
    static std::string GetQualityName();

    // The session, the front end, the profile and the career: ProfileEventCatalogue.cpp

    static void TrackSessionStarted();
    static void TrackSessionHeartbeat();
    static void TrackSessionSummary(Text reason);
    static void TrackSceneLoaded(Text scene, Text loadMode);
    static void TrackLowMemory(Text scene, int count);

    static void TrackMenuAction(Text action, Text target);
    static void TrackExternalLink(Text destination);
    static void TrackGameModeSelected(Text mode, Text status, Text failure = {});
    /// A negative count and a blank name are left out. Of a name, only a hash and the length are sent.
    static void TrackLobbyEvent(Text action, Text status, Text region, int visibleRooms = -1,
                                Text roomName = {});

    static void TrackCurrencyEarned(Text currency, int amount, int gold, int silver, Text source);
    static void TrackCurrencySpent(Text currency, int amount, int gold, int silver, Text source);
    static void TrackCurrencySpendFailed(Text currency, int amount, int gold, int silver, Text source);
    static void TrackAdEvent(Text format, Text action, Text status, Text placement, Text error, bool ready);
    static void TrackAdImpression(Text format, Text impressionData);
    static void TrackSkinEvent(Text action, Text skin, Text currency, int price, bool success);
    static void TrackUpgradeEvent(Text action, Text upgrade, int previousLevel, int newLevel, Text currency,
                                  int price, bool success);
    static void TrackCloudSaveEvent(Text action, Text status, Text area, Text message = {});

    static void TrackCompanyXp(Text action, Text source, int appliedCxp, int totalCxp, int level);
    static void TrackCompanyLevelUp(int fromLevel, int toLevel, Text source, int appliedCxp, Text rankId);
    static void TrackCompanyPromotion(int fromLevel, int toLevel, Text previousRankId, Text newRankId,
                                      Text source);
    static void TrackContractEvent(Text action, const TrackedContract& contract);
    static void TrackContractReset(Text cadence);

    // Play: PlayEventCatalogue.cpp

    /// Later events that are not told their run and level carry these.
    static void TrackRunStarted(int run, Text level, int quota, int daysToQuota, int runMoney,
                                bool multiplayer);
    static void TrackRunCompleted(int run, Text level, bool alive, bool quotaMet, int quota, int collected,
                                  int daysLeft, bool fullInventory, bool multiplayer, Text reason);
    static void TrackRoundReset(int run, Text level, int quota, int collected, int daysLeft, bool allDead);
    static void TrackQuotaResolved(int run, Text level, bool quotaMet, int quota, int collected,
                                   int daysLeft);
    static void TrackQuotaProgress(int run, Text level, int addedValue, int currentValue, int quota,
                                   int runMoney);
    /// Later events that are not told their level carry this one.
    static void TrackRoomSelected(Text level, int run, int quota, int daysToQuota);
    static void TrackPortalState(Text action, Text level, int run, bool portalOpen, bool portalOpening);
    /// A negative duration is left out.
    static void TrackDungeonGeneration(Text action, Text level, int run, int seed, float seconds,
                                       Text status);
    static void TrackSale(int itemCount, int totalValue, int salePercent, int daysToQuota, int run,
                          Text level, int quotaBefore, int quotaAfter);
    static void TrackShopEvent(Text action, Text itemId, int price, int runMoney, bool success);
    /// Negative seconds are left out.
    static void TrackTutorialEvent(Text step, Text action, int elapsedSeconds = -1);

    static void TrackPlayerSpawned(Text mode, Text skin, int speedLevel, int staminaLevel, int healthLevel,
                                   int inventoryLevel);
    static void TrackSprintBoost(int boostLevel, float seconds);
    static void TrackInventoryItem(Text action, Text itemId, int value, bool success, int slotsUsed,
                                   int slotsMax);
    static void TrackInventoryFull(Text itemId, int value, int slotsMax);
    static void TrackScanEvent(Text scanType, int itemCount, int totalValue);
    static void TrackEnemyIntel(Text enemyId, Text action);
    static void TrackPlayerDamage(float damage, float healthBefore, float healthAfter, Text source);
    static void TrackPlayerDeath(Text source, int run, Text level, int carriedItems, int carriedValue);

private:
    /// Begins the session if need be.
    static AnalyticsSession& EnsureSession();
};

} // namespace drennholt
