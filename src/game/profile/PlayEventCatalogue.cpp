// The analytics events of play. Each lists its parameters in the order in which they are sent, and sets its
// user properties first.

#include "engine/scene/Device.h"
#include "game/profile/AnalyticsSession.h"
#include "game/profile/FirebasePlayerAnalytics.h"

#include <algorithm>

namespace drennholt {

namespace {

using Analytics = FirebasePlayerAnalytics;

// For events whose callers pass no run. TrackRunStarted stores the number, and it stays in place
// after the run has ended.
AnalyticsParam LastRun() {
    return {"run", Service<AnalyticsSession>().lastKnownRun};
}

// The key can be changed for an event that already uses "level" for something else, as
// TrackSprintBoost does.
AnalyticsParam LastLevel(std::string key = "level") {
    return {std::move(key), Service<AnalyticsSession>().lastKnownLevel};
}

// 30 of 120 gives 25, and 150 of 120 gives 125, since nothing caps the share. A quota of zero or
// less gives 0 instead of a division by zero. Without the casts, 30 / 120 would be a whole-number
// division and come to 0.
AnalyticsParam Completion(int collected, int quota) {
    const float share = quota > 0 ? static_cast<float>(collected) / static_cast<float>(quota) : 0;
    return {"completion_pct", RoundToInt(share * 100)};
}

// Seconds become whole milliseconds, so 1.5 is sent as 1500.
AnalyticsParam Duration(float seconds) {
    return {"duration_ms", RoundToInt(seconds * 1000)};
}

// Both the start and the completion of a run take their mode from here, so the two events can be
// matched by it.
const char* ModeName(bool multiplayer) {
    return multiplayer ? "multiplayer" : "single";
}

// What SafeValue returns is stored first and then sent from the session, so that the user property
// and every later LastLevel carry the same text.
void RememberLevel(AnalyticsSession& session, std::string_view level) {
    session.lastKnownLevel = SafeValue(level, "unknown");
    Analytics::SetUserProperty("last_level", session.lastKnownLevel);
}

} // namespace

// The run

void Analytics::TrackRunStarted(int run, Text level, int quota, int daysToQuota, int runMoney,
                                bool multiplayer) {
    // The session is brought up to date before the event is built, because the level and the mode
    // in the event are read back from it.
    AnalyticsSession& session = EnsureSession();
    ++session.runsStartedThisSession;
    session.lastKnownRun = run;
    session.lastKnownMode = ModeName(multiplayer);
    // Has to come before TrackEvent, or LastLevel would report the level of the run before.
    RememberLevel(session, level);
    SetUserProperty("last_mode", session.lastKnownMode);
    TrackEvent("qv_run_started", {{"run", run},
                                  LastLevel(),
                                  {"quota", quota},
                                  {"days_to_quota", daysToQuota},
                                  {"run_currency", runMoney},
                                  {"mode", session.lastKnownMode}});
}

void Analytics::TrackRunCompleted(int run, Text level, bool alive, bool quotaMet, int quota, int collected,
                                  int daysLeft, bool fullInventory, bool multiplayer, Text reason) {
    // Counts every run that ends, whether or not the player lived or the quota was met. The
    // remembered run and level are left alone, so events that follow still refer to this run until
    // another starts.
    ++EnsureSession().runsCompletedThisSession;
    TrackEvent("qv_run_completed", {{"run", run},
                                    {"level", level},
                                    {"alive", alive},
                                    {"quota_met", quotaMet},
                                    {"quota", quota},
                                    {"collected", collected},
                                    {"days_left", daysLeft},
                                    {"full_inventory", fullInventory},
                                    {"mode", ModeName(multiplayer)},
                                    {"reason", reason}});
}

// Sends the values as given and changes no session counter; deaths and quotas are counted by their
// own events.
void Analytics::TrackRoundReset(int run, Text level, int quota, int collected, int daysLeft, bool allDead) {
    TrackEvent("qv_round_reset", {{"run", run},
                                  {"level", level},
                                  {"quota", quota},
                                  {"collected", collected},
                                  {"days_left", daysLeft},
                                  {"all_dead", allDead}});
}

void Analytics::TrackQuotaResolved(int run, Text level, bool quotaMet, int quota, int collected,
                                   int daysLeft) {
    AnalyticsSession& session = EnsureSession();
    // The conditional yields the counter itself and not a copy, so the increment reaches the
    // session. This needs both counters to have the same type.
    ++(quotaMet ? session.quotasMetThisSession : session.quotasFailedThisSession);
    // The outcome is told by the event's name, with the same parameters either way: 90 collected
    // of 120 is sent as "qv_quota_failed" with a completion of 75.
    const char* event = quotaMet ? "qv_quota_met" : "qv_quota_failed";
    TrackEvent(event, {{"run", run},
                       {"level", level},
                       {"quota", quota},
                       {"collected", collected},
                       {"days_left", daysLeft},
                       Completion(collected, quota)});
}

// The completion is worked out from the value after the addition. When 20 more bring the total to
// 60 of 120, it is 50.
void Analytics::TrackQuotaProgress(int run, Text level, int addedValue, int currentValue, int quota,
                                   int runMoney) {
    TrackEvent("qv_quota_progress", {{"run", run},
                                     {"level", level},
                                     {"added_value", addedValue},
                                     {"current_value", currentValue},
                                     {"quota", quota},
                                     Completion(currentValue, quota),
                                     {"run_currency", runMoney}});
}

void Analytics::TrackRoomSelected(Text level, int run, int quota, int daysToQuota) {
    // From here on LastLevel names the chosen room, even before a run starts there. The remembered
    // run stays as it was, which is why this event sends the run it was given.
    RememberLevel(EnsureSession(), level);
    TrackEvent("qv_room_selected",
               {LastLevel(), {"run", run}, {"quota", quota}, {"days_to_quota", daysToQuota}});
}

// Run and level come from the caller and not from the session, so the event does not depend on an
// earlier TrackRunStarted.
void Analytics::TrackPortalState(Text action, Text level, int run, bool portalOpen, bool portalOpening) {
    TrackEvent("qv_portal_state", {{"action", action},
                                   {"level", level},
                                   {"run", run},
                                   {"portal_open", portalOpen},
                                   {"portal_opening", portalOpening}});
}

void Analytics::TrackDungeonGeneration(Text action, Text level, int run, int seed, float seconds,
                                       Text status) {
    // The seed goes out only as a hash of its decimal text, never as the number itself.
    AnalyticsParams parameters{{"action", action},
                               {"level", level},
                               {"run", run},
                               {"seed_hash", HashForAnalytics(std::to_string(seed))},
                               {"status", status}};
    // A negative time means that there is none to report: -1 leaves the parameter out, 0 sends 0,
    // and 2.5 sends 2500.
    if (seconds >= 0)
        parameters.push_back(Duration(seconds));
    TrackEvent("qv_dungeon_generation", std::move(parameters));
}

void Analytics::TrackSale(int itemCount, int totalValue, int salePercent, int daysToQuota, int run,
                          Text level, int quotaBefore, int quotaAfter) {
    // A negative count must not lower the session's total. A count of -3 adds 0, though the event
    // below still carries -3.
    EnsureSession().itemsSoldThisSession += std::max(itemCount, 0);
    TrackEvent("qv_items_sold", {{"item_count", itemCount},
                                 {"total_value", totalValue},
                                 {"sale_percent", salePercent},
                                 {"days_to_quota", daysToQuota},
                                 {"run", run},
                                 {"level", level},
                                 {"quota_before", quotaBefore},
                                 {"quota_after", quotaAfter}});
}

// Failed attempts are sent as well, told apart by "success". Callers know neither run nor level
// here, so both come from the session.
void Analytics::TrackShopEvent(Text action, Text itemId, int price, int runMoney, bool success) {
    TrackEvent("qv_run_shop", {{"action", action},
                               {"item_id", itemId},
                               {"price", price},
                               {"run_currency", runMoney},
                               {"success", success},
                               LastRun(),
                               LastLevel()});
}

// The event is sent for each step and action, but the user property changes only at the step named
// "complete", whatever the action is.
void Analytics::TrackTutorialEvent(Text step, Text action, int elapsedSeconds) {
    // Every step ends with the action "complete"; only the last is also named so.
    if (step == "complete")
        SetUserProperty("tutorial_done", "true");
    AnalyticsParams parameters{{"step", step}, {"action", action}};
    // As with durations, a negative time leaves the parameter out, while 0 is sent.
    if (elapsedSeconds >= 0)
        parameters.push_back({"elapsed_s", elapsedSeconds});
    TrackEvent("qv_tutorial_event", std::move(parameters));
}

// The player, items and enemies

void Analytics::TrackPlayerSpawned(Text mode, Text skin, int speedLevel, int staminaLevel, int healthLevel,
                                   int inventoryLevel) {
    // Touches no session state: the mode here is the caller's text, and lastKnownMode keeps what
    // TrackRunStarted stored.
    TrackEvent("qv_player_spawned", {{"mode", mode},
                                     {"skin", skin},
                                     {"speed_lvl", speedLevel},
                                     {"stamina_lvl", staminaLevel},
                                     {"health_lvl", healthLevel},
                                     {"inventory_lvl", inventoryLevel}});
}

// "level" is the level of the boost here, so the level being played goes under "level_id". With
// the default key the event would hold two parameters of one name.
void Analytics::TrackSprintBoost(int boostLevel, float seconds) {
    TrackEvent("qv_sprint_boost",
               {{"level", boostLevel}, Duration(seconds), LastRun(), LastLevel("level_id")});
}

void Analytics::TrackInventoryItem(Text action, Text itemId, int value, bool success, int slotsUsed,
                                   int slotsMax) {
    AnalyticsSession& session = EnsureSession();
    // The condition adds 1 or 0. Only a successful "pickup" or "drop", spelt exactly so, is
    // counted, but the event is sent for any action and for failures too.
    session.itemsPickedThisSession += success && action == "pickup";
    session.itemsDroppedThisSession += success && action == "drop";
    TrackEvent("qv_inventory_item", {{"action", action},
                                     {"item_id", itemId},
                                     {"value", value},
                                     {"success", success},
                                     {"slots_used", slotsUsed},
                                     {"slots_max", slotsMax},
                                     LastRun(),
                                     LastLevel()});
}

// Moves no item counter, as nothing was picked up.
void Analytics::TrackInventoryFull(Text itemId, int value, int slotsMax) {
    TrackEvent("qv_inventory_full",
               {{"item_id", itemId}, {"value", value}, {"slots_max", slotsMax}, LastRun(), LastLevel()});
}

void Analytics::TrackScanEvent(Text scanType, int itemCount, int totalValue) {
    TrackEvent("qv_scan_event", {{"scan_type", scanType},
                                 {"item_count", itemCount},
                                 {"total_value", totalValue},
                                 LastRun(),
                                 LastLevel()});
}

void Analytics::TrackEnemyIntel(Text enemyId, Text action) {
    TrackEvent("qv_enemy_intel", {{"enemy", enemyId}, {"action", action}, LastRun(), LastLevel()});
}

// The numbers are rounded for the event only. Each call counts as one damage event, so a hit of
// 0.3 is counted although it is sent as 0.
void Analytics::TrackPlayerDamage(float damage, float healthBefore, float healthAfter, Text source) {
    ++EnsureSession().damageEventsThisSession;
    TrackEvent("qv_player_damage", {{"damage", RoundToInt(damage)},
                                    {"health_before", RoundToInt(healthBefore)},
                                    {"health_after", RoundToInt(healthAfter)},
                                    {"source", source},
                                    LastRun(),
                                    LastLevel()});
}

void Analytics::TrackPlayerDeath(Text source, int run, Text level, int carriedItems, int carriedValue) {
    // The increment comes first and gives the new total, so the first death of a session is sent
    // as 1.
    const std::int64_t deaths = ++EnsureSession().deathsThisSession;
    TrackEvent("qv_player_death", {{"source", source},
                                   {"run", run},
                                   {"level", level},
                                   {"carried_items", carriedItems},
                                   {"carried_value", carriedValue},
                                   {"session_deaths", deaths}});
}

} // namespace drennholt
