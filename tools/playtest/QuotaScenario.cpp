#include "engine/animation/Animator.h"
#include "engine/ui/Label.h"
#include "game/profile/ProfileKeys.h"
#include "game/run/NotificationManager.h"
#include "game/run/QuotaRules.h"
#include "game/run/RoundManager.h"
#include "platform/preferences/Preferences.h"
#include "playtest/Errands.h"
#include "playtest/Scenario.h"
#include "playtest/Teamwork.h"

#include <fmt/format.h>

#include <algorithm>

namespace drennholt {

namespace {

/// From the missed quota's ending sequence through the smoke to the rewards panel.
constexpr double kEndingSeconds = 40;
constexpr double kTimeout = 1500;
/// The first cycle's reward met, and the second's consolation missed: 30 percent of 900 silver.
constexpr RunReward kMetReward{700, 10};
constexpr RunReward kMissedReward{270, 0};

Routine Shift(Ref<Bot> bot, int index, int rounds, std::shared_ptr<Crewboard> board,
              std::shared_ptr<Witness> witness) {
    // The first quota: loot fetched in the first days, and sold on the last. A level may yield too little
    // for it in the rounds asked for: the crew goes again while the days last, as a crew would. Everyone is
    // back, and has heard of all that came back, when a round ends.
    const auto shortOfQuota = [&] {
        return board->fetched < RoundState().currentQuota && RoundState().daysToQuota > 0;
    };
    for (int round = 1; round <= rounds || shortOfQuota(); ++round)
        co_await Expedition(bot, index, round, board, witness);
    co_await SellOnLastDay(bot, index, 1, board);
    board->doing[static_cast<std::size_t>(index)] = "waiting for the next quota";
    co_await AwaitThat(
        bot, [] { return RoundState().currentRun == 2 || RoundState().IsGameOver(); },
        "the quota to resolve");

    // The second: nothing is sold, and the last day's end is the end.
    if (board->Leads(index)) {
        board->doing[0] = "waiting out the days";
        co_await WaitOutDays(bot);
        co_await OpenSalesArea(bot);
        co_await CloseSalesArea(bot);
    }
    board->doing[static_cast<std::size_t>(index)] = "waiting for the rewards panel";
    co_await AwaitThat(bot, [] { return RoundState().IsGameOver(); }, "the missed quota to end the game");
    const NotificationManager& hud = *World().Find<NotificationManager>();
    // Its exit comes once the totals have counted up.
    co_await AwaitThat(
        bot, [&] { return hud.exitDeathPanel->IsActive() && hud.exitButton->Object().IsActive(); },
        "the rewards panel", kEndingSeconds);
    board->doing[static_cast<std::size_t>(index)] = "at the rewards panel";
}

void CheckWhatEachSaw(Crew& crew, const Crewboard& board,
                      const std::vector<std::shared_ptr<Witness>>& witnesses, Verdict& verdict) {
    const std::vector<RunReward> paid{kMetReward, kMissedReward};
    const RunReward total{kMetReward.silver + kMissedReward.silver, kMetReward.gold + kMissedReward.gold};
    for (std::size_t index = 0; index < crew.members.size(); ++index) {
        const Witness& witness = *witnesses[index];
        const auto fault = [&](std::string what) {
            verdict.faults.push_back(fmt::format("Player {} {}.", index + 1, what));
        };
        // The rounds asked for, and any more that the crew went on to play for the quota.
        const int played = std::max(crew.settings.rounds, board.openRound);
        if (witness.resets != played)
            fault(fmt::format("saw {} round resets in {} rounds", witness.resets, played));
        if (witness.quotasMet != 1)
            fault(fmt::format("saw {} quotas met, and one was", witness.quotasMet));
        if (witness.gameOvers != 1)
            fault(fmt::format("saw the game end {} times", witness.gameOvers));
        if (witness.payments != paid)
            fault(fmt::format("was paid {}, and should have been paid {}", Describe(witness.payments),
                              Describe(paid)));
        crew.members[index].device->Do([&] {
            const RunReward gained = GainedSinceStart(witness);
            if (gained != total)
                fault(fmt::format("gained {} in the wallet", Describe({gained})));
            const RoundManager& round = *RoundManager::instance();
            if (!round.smokerDeathAnimator || !round.smokerDeathAnimator->IsIn("open"))
                fault("did not see the lab's vents open");
            const SceneObject* smoke = World().FindTagged("SafeArea")->Parent()->FindChild("Smoke");
            if (!smoke || !smoke->IsActive())
                fault("does not see the smoke in the lab");
            const NotificationManager& hud = *World().Find<NotificationManager>();
            if (!hud.exitDeathPanel->IsActive())
                fault("does not see the rewards panel");
            else if (hud.silverQuantity->Text() != fmt::format("{}", total.silver) ||
                     hud.goldQuantity->Text() != fmt::format("{}", total.gold))
                fault(fmt::format("reads {} silver and {} gold on the rewards panel",
                                  hud.silverQuantity->Text(), hud.goldQuantity->Text()));
        });
        if (index < board.doing.size() && board.doing[index] != "at the rewards panel")
            fault(fmt::format("was last {}", board.doing[index]));
    }
}

Verdict Play(Crew& crew) {
    const int players = static_cast<int>(crew.members.size());
    const int rounds = crew.settings.rounds;
    Verdict verdict;
    if (rounds > RoundManager::kDaysPerQuota) {
        verdict.faults.push_back(
            fmt::format("A quota leaves {} days for rounds.", RoundManager::kDaysPerQuota));
        return verdict;
    }
    const auto board = std::make_shared<Crewboard>(players);
    std::vector<std::shared_ptr<Witness>> witnesses;
    std::vector<RoutineHandle> shifts;
    for (int index = 0; index < players; ++index) {
        const Member& member = crew.members[static_cast<std::size_t>(index)];
        const auto& witness = witnesses.emplace_back(std::make_shared<Witness>());
        member.device->Do([&] {
            Watch(*member.bot, witness);
            shifts.push_back(member.bot->StartRoutine(Shift(member.bot, index, rounds, board, witness)));
        });
    }
    if (!crew.RunUntil([&] { return std::ranges::none_of(shifts, &RoutineHandle::IsRunning); }, kTimeout))
        verdict.faults.emplace_back("The shifts were not over in time.");
    crew.Run(1);

    // The line reports what the first device saw; the checks ask the same of every other.
    verdict.rounds = witnesses.front()->resets;
    verdict.quotasMet = witnesses.front()->quotasMet;
    CheckWhatEachSaw(crew, *board, witnesses, verdict);
    if (board->fetched <= 0)
        verdict.faults.emplace_back("Nobody brought anything back from the level.");
    if (board->onCounter != board->fetched)
        verdict.faults.push_back(fmt::format("{} came back from the level, and {} was put on the counter.",
                                             board->fetched, board->onCounter));
    if (board->delivered != board->onCounter)
        verdict.faults.push_back(fmt::format("{} was put on the counter on the last day, and {} delivered.",
                                             board->onCounter, board->delivered));
    return verdict;
}

} // namespace

Scenario QuotaScenario() {
    return {
        "quota",
        "The crew fetches loot, sells it on the last day and meets the quota; then misses the next, and sees "
        "the smoke and the rewards panel",
        Play, [](int) { Prefs().SetInt(kTutorialPrefKey, 1); }};
}

} // namespace drennholt
