/*
 * Pins the exact text of the analytics events, so that a changed name, order, unit or rounding
 * shows up. Most tests pass steps to Expect, which runs a tracking call and compares what it sent
 * with one string. Changes of user properties appear there as "name := value", before the event of
 * the same call. The tracked run, level and session counters outlive a call, so the order of the
 * steps matters.
 */
#include "game/profile/FirebasePlayerAnalytics.h"
#include "support/AnalyticsRecorder.h"
#include "support/TestDevice.h"

#include <fmt/format.h>

#include <climits>

namespace drennholt {
namespace {

using Analytics = FirebasePlayerAnalytics;
using testing::ElementsAre;

class EventCatalogueTest : public DeviceTest {
protected:
    EventCatalogueTest() {
        Analytics::MarkFirebaseReady(true);
        // Discards what becoming ready sent, but that event still counts in the session's total,
        // as the summary test shows.
        analytics.Take();
    }

    // A plain function pointer takes lambdas without captures, so a step has to spell out its
    // arguments.
    struct Step {
        void (*track)();
        std::string_view sent;
    };

    void Expect(std::initializer_list<Step> steps) {
        for (const Step& step : steps) {
            step.track();
            // Emptying the recorder after a step keeps its output apart from the next one's.
            // Several lines are joined with "; ", and a call that sends too much fails just like
            // one that sends too little.
            EXPECT_EQ(fmt::to_string(fmt::join(analytics.Take(), "; ")), step.sent);
        }
    }

    AnalyticsRecorder analytics;
};

// A negative count or duration means "not known" and is left out, while 0 is sent. A blank room
// name drops both its hash and its length; a blank region is sent as "unknown", and an empty mode
// as "unset" in the event but "unknown" in the user property.
TEST_F(EventCatalogueTest, WhatDoesNotApplyIsLeftOutOrUnknown) {
    // The length 7 counts UTF-16 units with the leading space kept: five for the spaces and
    // letters, two for the emoji. Durations come in as seconds and go out as milliseconds, so 1.5
    // becomes 1500.
    Expect({
        {[] { Analytics::TrackLobbyEvent("join", "ok", " ", -1, "  "); },
         "qv_lobby_event action=join status=ok region=unknown"},
        {[] { Analytics::TrackLobbyEvent("join", "ok", "eu", 0, " Lab 😀"); },
         "qv_lobby_event action=join status=ok region=eu visible_rooms=0 room_hash=64b0864f room_len=7"},
        {[] { Analytics::TrackDungeonGeneration("start", "level_0", 1, -42, -1, "ok"); },
         "qv_dungeon_generation action=start level=level_0 run=1 seed_hash=4dce5ae2 status=ok"},
        {[] { Analytics::TrackDungeonGeneration("complete", "level_0", 1, -42, 1.5f, "ok"); },
         "qv_dungeon_generation action=complete level=level_0 run=1 seed_hash=4dce5ae2 status=ok "
         "duration_ms=1500"},
        {[] { Analytics::TrackGameModeSelected("", "started"); },
         "last_mode := unknown; qv_game_mode mode=unset status=started failure=unset"},
    });
}

// 1 of 8 is 12.5 percent and goes to 12, while 0.375 is 37.5 percent and goes to 38. Damage of
// 12.5 likewise becomes 12 and a health of 13.5 becomes 14. A quota of 0 gives 0 percent instead
// of a division by zero.
TEST_F(EventCatalogueTest, HalvesRoundToTheEvenNeighbour) {
    // The quota calls name run 2 and level_8, yet the damage event after them still says run=0 and
    // level=unknown: they do not set the remembered run or level.
    Expect({
        {[] { Analytics::TrackQuotaResolved(2, "level_8", false, 8, 1, 0); },
         "qv_quota_failed run=2 level=level_8 quota=8 collected=1 days_left=0 completion_pct=12"},
        {[] { Analytics::TrackQuotaResolved(2, "level_8", true, 0, 5, 0); },
         "qv_quota_met run=2 level=level_8 quota=0 collected=5 days_left=0 completion_pct=0"},
        {[] { Analytics::TrackQuotaProgress(2, "level_8", 50, 250, 300, 107); },
         "qv_quota_progress run=2 level=level_8 added_value=50 current_value=250 quota=300 completion_pct=83 "
         "run_currency=107"},
        {[] { Analytics::TrackPlayerDamage(12.5f, 26, 13.5f, "observed"); },
         "qv_player_damage damage=12 health_before=26 health_after=14 source=observed run=0 level=unknown"},
        {[] { Analytics::TrackContractEvent("progress", {"sell", "Daily", "", 0.375f, 8, false, true}); },
         "qv_contract_event action=progress contract=sell cadence=Daily objective=unknown progress_pct=38 "
         "target=8 complete=false claimed=true"},
    });
}

// Starting a run sets both the remembered run and level. Selecting a room replaces the level
// alone, so the last event has level_2 but still run 3, not 9. It calls the place level_id because
// level already holds the boost's own level.
TEST_F(EventCatalogueTest, LaterEventsCarryTheLastRunAndLevel) {
    Expect({
        {[] { Analytics::TrackRunStarted(3, "poolrooms", 130, 2, 107, true); },
         "last_level := poolrooms; last_mode := multiplayer; qv_run_started run=3 level=poolrooms quota=130 "
         "days_to_quota=2 run_currency=107 mode=multiplayer"},
        {[] { Analytics::TrackEnemyIntel("Hound", "viewed"); },
         "qv_enemy_intel enemy=Hound action=viewed run=3 level=poolrooms"},
        {[] { Analytics::TrackRoomSelected("level_2", 9, 130, 2); },
         "last_level := level_2; qv_room_selected level=level_2 run=9 quota=130 days_to_quota=2"},
        {[] { Analytics::TrackSprintBoost(4, 0.25f); },
         "qv_sprint_boost level=4 duration_ms=250 run=3 level_id=level_2"},
    });
}

// Finishing the step "look" does not finish the tutorial; the step "complete" does. In the same
// way an owned skin leaves current_skin alone and an equipped one changes it. An elapsed time of 0
// is sent, an omitted one is not.
TEST_F(EventCatalogueTest, UserPropertiesChangeFirstAndOnlyWhenTheyShould) {
    Expect({
        {[] { Analytics::TrackTutorialEvent("look", "complete"); },
         "qv_tutorial_event step=look action=complete"},
        {[] { Analytics::TrackTutorialEvent("complete", "complete", 0); },
         "tutorial_done := true; qv_tutorial_event step=complete action=complete elapsed_s=0"},
        {[] { Analytics::TrackSkinEvent("cloud_owned", "GOTH", "", 0, true); },
         "qv_skin_event action=cloud_owned skin=GOTH currency=unset price=0 success=true"},
        {[] { Analytics::TrackSkinEvent("equipped", "GOTH", "", 0, true); },
         "current_skin := GOTH; qv_skin_event action=equipped skin=GOTH currency=unset price=0 success=true"},
        {[] { Analytics::TrackCompanyPromotion(4, 5, "intern", "clerk", "Sale"); },
         "company_level := 5; company_rank := clerk; qv_company_promotion from_level=4 to_level=5 "
         "previous_rank=intern new_rank=clerk source=Sale"},
    });
}

TEST_F(EventCatalogueTest, TheSummaryCountsWhatHappened) {
    Analytics::TrackSceneLoaded("Game", "Single");
    for (const bool met : {true, true, false}) {
        Analytics::TrackRunStarted(1, "level_0", 130, 3, 107, false);
        Analytics::TrackQuotaResolved(1, "level_0", met, 130, 0, 0);
    }
    Analytics::TrackRunCompleted(1, "level_0", true, true, 130, 140, 0, false, false, "round_reset");
    // Failed actions do not count, so two pickups give items_picked=2. Of the three kinds of drop
    // just one adds to items_dropped.
    for (const char* action : {"pickup", "pickup", "drop", "drop_all", "extract_drop"})
        for (const bool success : {true, false})
            Analytics::TrackInventoryItem(action, "lamp", 20, success, 1, 4);
    // INT_MAX and 7 make 2147483654, which needs a total wider than int; the -3 is ignored. Below,
    // negative spending and sales are ignored too, and failed spending adds nothing.
    for (const int amount : {INT_MAX, 7, -3})
        Analytics::TrackCurrencyEarned("gold", amount, 0, 0, "gameplay");
    for (const int amount : {6, -3}) {
        Analytics::TrackCurrencySpent("gold", amount, 0, 0, "upgrade");
        Analytics::TrackCurrencySpendFailed("gold", amount, 0, 0, "upgrade");
        Analytics::TrackSale(amount, 100, 51, 2, 1, "Level0", 0, 51);
    }
    // Requested, displayed and rewarded have a counter each, giving 3, 2 and 1; "loaded" adds to
    // none of them.
    for (const char* action :
         {"requested", "requested", "requested", "displayed", "displayed", "rewarded", "loaded"})
        Analytics::TrackAdEvent("rewarded", action, "ok", "default", "", false);
    Analytics::TrackPlayerDamage(30, 30, 0, "observed");
    Analytics::TrackPlayerDeath("observed_health_zero", 1, "Level0", 2, 40);
    // Taking one kind of event drops the others as well, so the final check sees the summary and
    // the heartbeat alone.
    EXPECT_THAT(analytics.Take("qv_player_death"),
                ElementsAre(testing::EndsWith("carried_value=40 session_deaths=1")));
    device->Run(2);

    // The 37 events are the 36 sent by this test and the ready event from the fixture. The summary
    // does not count itself.
    Analytics::TrackSessionSummary("quit");
    Analytics::TrackSessionHeartbeat();
    EXPECT_THAT(
        analytics.Take("qv_"),
        ElementsAre(
            "qv_session_summary reason=quit duration_s=2 events=37 scenes=1 runs_started=3 runs_done=1 "
            "quotas_met=2 quotas_failed=1 items_picked=2 items_dropped=1 items_sold=6 "
            "currency_in=2147483654 currency_out=6 ads_requested=3 ads_shown=2 ad_rewards=1 damage_events=1 "
            "deaths=1",
            "qv_session_heartbeat duration_s=2 scenes=1 runs_started=3 runs_done=1 items_picked=2 "
            "items_sold=6 "
            "damage_events=1 deaths=1 ads_requested=3 ad_rewards=1"));
}

} // namespace
} // namespace drennholt
