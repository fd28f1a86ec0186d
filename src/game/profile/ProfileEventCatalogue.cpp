// The analytics events of the session, the front end, the profile and the career. Each lists its parameters
// in the order in which they are sent, and sets its user properties first.

#include "engine/core/Program.h"
#include "engine/core/Text.h"
#include "engine/scene/Device.h"
#include "game/profile/AnalyticsSession.h"
#include "game/profile/FirebasePlayerAnalytics.h"
#include "game/profile/ProfileKeys.h"
#include "platform/preferences/Preferences.h"
#include "platform/system/OperatingSystem.h"

#include <algorithm>

namespace drennholt {

namespace {

using Analytics = FirebasePlayerAnalytics;

// Whole seconds, rounded, worked out afresh at each call. The heartbeat, the summary and the
// low-memory event share it, so that the parameter has one name and one unit in all three.
AnalyticsParam Duration() {
    return {"duration_s", RoundToInt(Analytics::SessionSeconds())};
}

// The one shape of the three wallet events, so earned, spent and failed amounts can be compared
// field by field. `amount` goes out as it was given, even when negative, although the session's
// own sums leave negative amounts out. The balances are the caller's; nothing is looked up here.
void TrackWallet(std::string_view event, std::string_view currency, int amount, int gold, int silver,
                 std::string_view source) {
    Analytics::TrackEvent(event, {{"currency", currency},
                                  {"amount", amount},
                                  {"total_gold", gold},
                                  {"total_silver", silver},
                                  {"source", source}});
}

} // namespace

// The session

void Analytics::TrackSessionStarted() {
    EnsureSession();
    RefreshUserPropertiesFromPrefs();
    // `tutorial_done` is true for a stored 1 and for no other number, which is the meaning that
    // `kTutorialPrefKey` has in the profile.
    TrackEvent("qv_session_start", {{"app_version", Version()},
                                    {"platform", Service<OperatingSystem>().Info().platform},
                                    {"quality", GetQualityName()},
                                    {"times_played", Prefs().GetInt(kTimesPlayedPrefKey)},
                                    {"tutorial_done", Prefs().GetInt(kTutorialPrefKey) == 1}});
}

void Analytics::TrackSessionHeartbeat() {
    // The counters are read and not reset, so each heartbeat carries the totals since the session
    // began. Two heartbeats with `items_sold` 3 and then 5 mean five items, not eight; take the
    // latest, or the difference, but do not add them up.
    const AnalyticsSession& session = EnsureSession();
    RefreshUserPropertiesFromPrefs();
    TrackEvent("qv_session_heartbeat", {Duration(),
                                        {"scenes", session.scenesVisitedThisSession},
                                        {"runs_started", session.runsStartedThisSession},
                                        {"runs_done", session.runsCompletedThisSession},
                                        {"items_picked", session.itemsPickedThisSession},
                                        {"items_sold", session.itemsSoldThisSession},
                                        {"damage_events", session.damageEventsThisSession},
                                        {"deaths", session.deathsThisSession},
                                        {"ads_requested", session.adRequestsThisSession},
                                        {"ad_rewards", session.rewardedAdsEarnedThisSession}});
}

void Analytics::TrackSessionSummary(Text reason) {
    // As in the heartbeat, these are running totals that sending does not reset, so a second
    // summary in one session repeats what the first one held. `events` is read while the list is
    // being built, before `TrackEvent` runs, so the summary cannot be counted in its own number.
    const AnalyticsSession& session = EnsureSession();
    RefreshUserPropertiesFromPrefs();
    TrackEvent("qv_session_summary", {{"reason", reason},
                                      Duration(),
                                      {"events", session.eventsLoggedThisSession},
                                      {"scenes", session.scenesVisitedThisSession},
                                      {"runs_started", session.runsStartedThisSession},
                                      {"runs_done", session.runsCompletedThisSession},
                                      {"quotas_met", session.quotasMetThisSession},
                                      {"quotas_failed", session.quotasFailedThisSession},
                                      {"items_picked", session.itemsPickedThisSession},
                                      {"items_dropped", session.itemsDroppedThisSession},
                                      {"items_sold", session.itemsSoldThisSession},
                                      {"currency_in", session.currencyEarnedThisSession},
                                      {"currency_out", session.currencySpentThisSession},
                                      {"ads_requested", session.adRequestsThisSession},
                                      {"ads_shown", session.adShowsThisSession},
                                      {"ad_rewards", session.rewardedAdsEarnedThisSession},
                                      {"damage_events", session.damageEventsThisSession},
                                      {"deaths", session.deathsThisSession}});
}

void Analytics::TrackSceneLoaded(Text scene, Text loadMode) {
    AnalyticsSession& session = EnsureSession();
    // The fallback is applied once and the result stored, so the session, the user property and
    // the event all name the same scene.
    session.currentScene = SafeValue(scene, "unknown");
    // Raised before the event is built, so `visit_index` includes the scene just loaded: after two
    // earlier scenes it is 3. Every load counts, including a return to a scene seen before.
    ++session.scenesVisitedThisSession;
    SetUserProperty("last_scene", session.currentScene);
    TrackEvent("qv_scene_loaded", {{"scene", session.currentScene},
                                   {"mode", loadMode},
                                   {"visit_index", session.scenesVisitedThisSession}});
}

// `scene` and `count` are sent as the caller gives them. Neither is compared with the session's
// `currentScene`, and no session counter changes.
void Analytics::TrackLowMemory(Text scene, int count) {
    TrackEvent("qv_low_memory", {{"scene", scene}, {"count", count}, Duration()});
}

// The front end

void Analytics::TrackMenuAction(Text action, Text target) {
    TrackEvent("qv_menu_action", {{"action", action}, {"target", target}});
}

void Analytics::TrackExternalLink(Text destination) {
    TrackEvent("qv_external_link", {{"destination", destination}});
}

// The fallback "unknown" is for the remembered mode and the user property; the event gets `mode`
// as it was passed. Both are set whatever `status` and `failure` say, so `last_mode` is the mode
// last reported here, not the last one that was entered.
void Analytics::TrackGameModeSelected(Text mode, Text status, Text failure) {
    AnalyticsSession& session = EnsureSession();
    session.lastKnownMode = SafeValue(mode, "unknown");
    SetUserProperty("last_mode", session.lastKnownMode);
    TrackEvent("qv_game_mode", {{"mode", mode}, {"status", status}, {"failure", failure}});
}

void Analytics::TrackLobbyEvent(Text action, Text status, Text region, int visibleRooms, Text roomName) {
    // Only these three parameters are in every lobby event. The rest are appended when they are
    // known, so a reader of the data must expect them to be absent.
    AnalyticsParams parameters{
        {"action", action}, {"status", status}, {"region", SafeValue(region, "unknown")}};
    // A negative number means that the caller has no count, and the parameter is left out. Zero is
    // a real answer, an empty lobby, and is sent.
    if (visibleRooms >= 0)
        parameters.push_back({"visible_rooms", visibleRooms});
    // Room names are typed by players, so the name itself is not put in the event: only its hash
    // and its length. A blank name adds neither.
    if (!IsBlank(roomName)) {
        parameters.push_back({"room_hash", HashForAnalytics(roomName)});
        // Counted in UTF-16 units, not in letters as `PlayerNameValidator` counts: an emoji
        // outside the basic plane makes 2.
        parameters.push_back({"room_len", Utf16Length(roomName)});
    }
    TrackEvent("qv_lobby_event", std::move(parameters));
}

// The profile

void Analytics::TrackCurrencyEarned(Text currency, int amount, int gold, int silver, Text source) {
    // Gold and silver go into one sum: 10 gold and then 200 silver make 210. A negative amount
    // adds nothing, so the sum never falls here. Tell the currencies apart by the events, not by
    // `currency_in` in the summary.
    EnsureSession().currencyEarnedThisSession += std::max(amount, 0);
    RefreshCurrencyUserProperties(gold, silver);
    TrackWallet("qv_currency_earned", currency, amount, gold, silver, source);
}

// The amount is expected as a positive number, as for earnings. A spend of 50 passed as -50 would
// add 0 to the session's sum, yet the event would still say -50.
void Analytics::TrackCurrencySpent(Text currency, int amount, int gold, int silver, Text source) {
    EnsureSession().currencySpentThisSession += std::max(amount, 0);
    RefreshCurrencyUserProperties(gold, silver);
    TrackWallet("qv_currency_spent", currency, amount, gold, silver, source);
}

// No coins moved, so neither the session's sums nor the currency user properties are touched.
void Analytics::TrackCurrencySpendFailed(Text currency, int amount, int gold, int silver, Text source) {
    TrackWallet("qv_currency_fail", currency, amount, gold, silver, source);
}

void Analytics::TrackAdEvent(Text format, Text action, Text status, Text placement, Text error, bool ready) {
    AnalyticsSession& session = EnsureSession();
    // Each comparison adds 1 or 0, and the spelling must match exactly. An ad that is requested,
    // displayed and rewarded takes three calls and raises each counter once. An action with
    // another name is still sent but moves no counter.
    session.adRequestsThisSession += action == "requested";
    session.adShowsThisSession += action == "displayed";
    session.rewardedAdsEarnedThisSession += action == "rewarded";
    TrackEvent("qv_ad_event", {{"ad_format", format},
                               {"action", action},
                               {"status", status},
                               {"placement", placement},
                               {"ready", ready},
                               {"error", error}});
}

// Does not raise `adShowsThisSession`; the "displayed" action of `TrackAdEvent` does that. One ad
// can therefore be reported through both without being counted twice.
void Analytics::TrackAdImpression(Text format, Text impressionData) {
    TrackEvent("qv_ad_impression", {{"ad_format", format}, {"network_data", impressionData}});
}

void Analytics::TrackSkinEvent(Text action, Text skin, Text currency, int price, bool success) {
    // Other actions leave the property alone. `CloudSavingManagerEK`, for one, reports
    // "cloud_owned" with a price of 0 when ownership changes, and that says nothing about which
    // skin is worn.
    if (action == "equipped")
        SetUserProperty("current_skin", skin);
    TrackEvent(
        "qv_skin_event",
        {{"action", action}, {"skin", skin}, {"currency", currency}, {"price", price}, {"success", success}});
}

// Both levels are the caller's, and a failed attempt is told by `success`, not by an event of its
// own. No user property follows the upgrades.
void Analytics::TrackUpgradeEvent(Text action, Text upgrade, int previousLevel, int newLevel, Text currency,
                                  int price, bool success) {
    TrackEvent("qv_upgrade_event", {{"action", action},
                                    {"upgrade", upgrade},
                                    {"previous_lvl", previousLevel},
                                    {"new_lvl", newLevel},
                                    {"currency", currency},
                                    {"price", price},
                                    {"success", success}});
}

// What `message` holds depends on the action: `CloudSavingManagerEK` sends the level for
// "set_upgrade", the number of keys for "reset_all" and "data_changed", and the error's text for
// "user_change". Read it only together with `action`.
void Analytics::TrackCloudSaveEvent(Text action, Text status, Text area, Text message) {
    TrackEvent("qv_cloud_save",
               {{"action", action}, {"status", status}, {"area", area}, {"message", message}});
}

// The career

void Analytics::TrackCompanyXp(Text action, Text source, int appliedCxp, int totalCxp, int level) {
    // Set at each change of experience, not just at a level-up, so the property also becomes right
    // again for a profile whose level was changed elsewhere.
    SetUserProperty("company_level", std::to_string(level));
    TrackEvent("qv_company_xp", {{"action", action},
                                 {"source", source},
                                 {"applied_cxp", appliedCxp},
                                 {"total_cxp", totalCxp},
                                 {"level", level}});
}

// One call can span several levels: from 3 to 5 is a single event, and the property goes straight
// to 5.
void Analytics::TrackCompanyLevelUp(int fromLevel, int toLevel, Text source, int appliedCxp, Text rankId) {
    SetUserProperty("company_level", std::to_string(toLevel));
    TrackEvent("qv_company_level_up", {{"from_level", fromLevel},
                                       {"to_level", toLevel},
                                       {"source", source},
                                       {"applied_cxp", appliedCxp},
                                       {"rank", rankId}});
}

void Analytics::TrackCompanyPromotion(int fromLevel, int toLevel, Text previousRankId, Text newRankId,
                                      Text source) {
    // A promotion changes the rank as well as the level, so both are handed over together; a plain
    // level-up sets the level alone.
    SetCareerUserProperties(toLevel, newRankId);
    TrackEvent("qv_company_promotion", {{"from_level", fromLevel},
                                        {"to_level", toLevel},
                                        {"previous_rank", previousRankId},
                                        {"new_rank", newRankId},
                                        {"source", source}});
}

// The progress is a share sent as a rounded percentage: 0.376 becomes 38. It is not clamped, so
// 1.2 would be sent as 120, and 0.996 already rounds to 100. Whether the contract is done is told
// by `complete`, not by the percentage.
void Analytics::TrackContractEvent(Text action, const TrackedContract& contract) {
    TrackEvent("qv_contract_event", {{"action", action},
                                     {"contract", contract.contractId},
                                     {"cadence", contract.cadence},
                                     {"objective", SafeValue(contract.objective, "unknown")},
                                     {"progress_pct", RoundToInt(contract.progress01 * 100)},
                                     {"target", contract.targetAmount},
                                     {"complete", contract.isComplete},
                                     {"claimed", contract.isClaimed}});
}

void Analytics::TrackContractReset(Text cadence) {
    TrackEvent("qv_contract_reset", {{"cadence", cadence}});
}

} // namespace drennholt
