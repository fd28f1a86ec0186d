#include "engine/ui/Label.h"
#include "game/profile/CurrencyManager.h"
#include "game/profile/ProfileKeys.h"
#include "game/run/ClockNetworkManager.h"
#include "game/run/NotificationManager.h"
#include "game/run/QuotaRules.h"
#include "game/run/RoundEvents.h"
#include "game/run/RoundManager.h"
#include "net/session/NetworkRunner.h"
#include "platform/preferences/Preferences.h"
#include "playtest/Errands.h"
#include "playtest/Scenario.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>

namespace drennholt {

namespace {

/// So that they go through the doors one after the other.
constexpr double kStaggerSeconds = 2;
/// Another trip into the level only with this much left on the run clock.
constexpr double kTripSeconds = 150;
/// The longest that a player who is back waits for the round to end: as long as the run clock runs.
constexpr double kRoundSeconds = 400;
/// The longest that a player waits for the others, or for the game to answer.
constexpr double kPatience = 120;
/// From the missed quota's ending sequence through the smoke to the rewards panel.
constexpr double kEndingSeconds = 40;
constexpr double kTimeout = 1500;
/// The first cycle's reward met, and the second's consolation missed: 30 percent of 900 silver.
constexpr RunReward kMetReward{700, 10};
constexpr RunReward kMissedReward{270, 0};

/// What the players tell each other, as they would over voice: the scenario's script, and no game state.
struct Crewboard {
    int players = 0;
    /// Of this round, those who are back in the lab for good.
    int back = 0;
    /// The value that came back from the level, and that was put on the counter.
    int fetched = 0;
    int onCounter = 0;
    /// Toward the quota, as the sale left it.
    int delivered = 0;
    /// Whose turn it is at the counter; once it equals the players, all is there.
    int atCounter = -1;
    /// What each player was doing last, for when one is stuck.
    std::vector<std::string> doing;
    int atRewards = 0;
};

/// What one device saw happen, through the signals that its screens hear.
struct Witness {
    int resets = 0;
    int quotasMet = 0;
    int gameOvers = 0;
    std::vector<RunReward> payments;
    RunReward walletAtStart;
};

const RoundManager& Round() {
    return *RoundManager::instance();
}

RunReward Wallet() {
    const CurrencyManager& wallet = *CurrencyManager::instance();
    return {wallet.GetSilverCurrency(), wallet.GetGoldCurrency()};
}

void Watch(Bot& bot, const std::shared_ptr<Witness>& witness) {
    witness->walletAtStart = Wallet();
    RoundEvents& events = Service<RoundEvents>();
    events.roundReset.Connect(&bot, [witness] { ++witness->resets; });
    events.quotaMet.Connect(&bot, [witness] { ++witness->quotasMet; });
    events.gameOverBegun.Connect(&bot, [witness] { ++witness->gameOvers; });
    events.rewardPaid.Connect(
        &bot, [witness](int silver, int gold) { witness->payments.push_back({silver, gold}); });
}

/// Waits, but not for ever: a player who waits in vain gives up, as a bot's verbs do.
Task<void> AwaitThat(Ref<Bot> bot, std::function<bool()> condition, std::string what,
                     double patience = kPatience) {
    const double start = Time().Now();
    co_await Until([&] { return condition() || Time().Now() - start > patience; });
    if (!condition())
        throw std::runtime_error(fmt::format("{} waited in vain for {}", bot->Name(), what));
}

bool PortalStill(bool open) {
    return Round().portalOpen == open && !Round().portalOpening;
}

/// Whether the run clock leaves time for another trip.
bool TimeForAnotherTrip() {
    const ClockNetworkManager* clock = ClockNetworkManager::instance();
    const NetworkRunner* runner = NetworkRunner::instance();
    return clock && runner && clock->clockEndTime - runner->SimulationTime() > kTripSeconds;
}

/// Every player goes into the level, and again as long as the team has less than the quota; the first pulls
/// the lever both ways.
Task<void> Expedition(Ref<Bot> bot, int index, std::shared_ptr<Crewboard> board,
                      std::shared_ptr<Witness> witness) {
    const int resets = witness->resets;
    std::string& doing = board->doing[static_cast<std::size_t>(index)];
    doing = "opening the portal";
    if (index == 0)
        co_await PullLever(bot);
    else
        co_await AwaitThat(bot, [] { return PortalStill(true); }, "the portal to open");
    co_await Seconds(index * kStaggerSeconds);
    for (bool more = true; more;) {
        doing = "fetching loot";
        board->fetched += co_await FetchLoot(bot);
        more = board->fetched < Round().currentQuota && TimeForAnotherTrip();
        doing = "leaving loot in the lab";
        co_await LeaveLoot(bot, kLeaveSpots.at(static_cast<std::size_t>(index)));
    }
    ++board->back;
    doing = "waiting for the portal to shut";
    if (index == 0) {
        co_await AwaitThat(
            bot, [&] { return board->back == board->players; }, "everyone to come back", kRoundSeconds);
        board->back = 0;
        co_await PullLever(bot);
    }
    co_await AwaitThat(
        bot, [&] { return witness->resets > resets && PortalStill(false); }, "the round to end",
        kRoundSeconds);
}

/// The first player opens and closes the sales area until the last day has come.
Task<void> WaitOutDays(Ref<Bot> bot) {
    while (Round().daysToQuota > 0) {
        const int days = Round().daysToQuota;
        co_await OpenSalesArea(bot);
        co_await CloseSalesArea(bot);
        co_await AwaitThat(bot, [&] { return Round().daysToQuota != days; }, "the day to end");
    }
}

/// On the last day, at the full price: each in turn puts on the counter what they left in the lab, and the
/// first presses the sale button and closes the sales area.
Task<void> SellOnLastDay(Ref<Bot> bot, int index, std::shared_ptr<Crewboard> board) {
    std::string& doing = board->doing[static_cast<std::size_t>(index)];
    if (index == 0) {
        doing = "waiting out the days";
        co_await WaitOutDays(bot);
        co_await OpenSalesArea(bot);
        board->atCounter = 0;
    }
    doing = "waiting for a turn at the counter";
    co_await AwaitThat(bot, [&] { return board->atCounter == index; }, "a turn at the counter", 600);
    doing = "putting loot on the counter";
    board->onCounter += co_await SellFrom(bot, kLabFloor);
    ++board->atCounter;
    if (index == 0) {
        co_await AwaitThat(bot, [&] { return board->atCounter == board->players; }, "everyone's loot", 600);
        doing = "selling";
        co_await PressSaleButton(bot);
        board->delivered = Round().currentItemsLab;
        co_await CloseSalesArea(bot);
    }
}

Routine Shift(Ref<Bot> bot, int index, int rounds, std::shared_ptr<Crewboard> board,
              std::shared_ptr<Witness> witness) {
    // The first quota: loot fetched in the first days, and sold on the last.
    for (int round = 0; round < rounds; ++round)
        co_await Expedition(bot, index, board, witness);
    co_await SellOnLastDay(bot, index, board);
    board->doing[static_cast<std::size_t>(index)] = "waiting for the next quota";
    co_await AwaitThat(
        bot, [] { return Round().currentRun == 2 || Round().IsGameOver(); }, "the quota to resolve");

    // The second: nothing is sold, and the last day's end is the end.
    if (index == 0) {
        board->doing[0] = "waiting out the days";
        co_await WaitOutDays(bot);
        co_await OpenSalesArea(bot);
        co_await CloseSalesArea(bot);
    }
    board->doing[static_cast<std::size_t>(index)] = "waiting for the rewards panel";
    co_await AwaitThat(bot, [] { return Round().IsGameOver(); }, "the missed quota to end the game");
    const NotificationManager& hud = *World().Find<NotificationManager>();
    // Its exit comes once the totals have counted up.
    co_await AwaitThat(
        bot, [&] { return hud.exitDeathPanel->IsActive() && hud.exitButton->Object().IsActive(); },
        "the rewards panel", kEndingSeconds);
    board->doing[static_cast<std::size_t>(index)] = "at the rewards panel";
    ++board->atRewards;
}

std::string Describe(const std::vector<RunReward>& payments) {
    std::vector<std::string> each;
    for (const auto [silver, gold] : payments)
        each.push_back(fmt::format("{} silver and {} gold", silver, gold));
    return each.empty() ? "nothing" : fmt::format("{}", fmt::join(each, ", then "));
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
        if (witness.resets != crew.settings.rounds)
            fault(fmt::format("saw {} round resets in {} rounds", witness.resets, crew.settings.rounds));
        if (witness.quotasMet != 1)
            fault(fmt::format("saw {} quotas met, and one was", witness.quotasMet));
        if (witness.gameOvers != 1)
            fault(fmt::format("saw the game end {} times", witness.gameOvers));
        if (witness.payments != paid)
            fault(fmt::format("was paid {}, and should have been paid {}", Describe(witness.payments),
                              Describe(paid)));
        crew.members[index].device->Do([&] {
            const RunReward now = Wallet();
            const RunReward gained{now.silver - witness.walletAtStart.silver,
                                   now.gold - witness.walletAtStart.gold};
            if (gained != total)
                fault(fmt::format("gained {} in the wallet", Describe({gained})));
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
    const auto board = std::make_shared<Crewboard>();
    board->players = players;
    board->doing.resize(static_cast<std::size_t>(players));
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
