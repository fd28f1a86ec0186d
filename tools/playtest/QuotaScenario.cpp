#include "engine/ui/Label.h"
#include "game/profile/CurrencyManager.h"
#include "game/profile/ProfileKeys.h"
#include "game/run/NotificationManager.h"
#include "game/run/QuotaRules.h"
#include "game/run/RoundEvents.h"
#include "game/run/RoundManager.h"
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
/// From the missed quota's ending sequence through the smoke to the rewards panel.
constexpr double kEndingSeconds = 40;
constexpr double kTimeout = 1500;

/// What the players tell each other, as they would over voice: the scenario's script, and no game state.
struct Crewboard {
    int players = 0;
    int rounds = 0;
    /// Of this round, those who are back in the lab with their loot.
    int back = 0;
    int fetched = 0;
    /// Whose turn it is at the counter; once it equals the players, all is on the counter.
    int atCounter = -1;
    int onCounter = 0;
    /// Toward the quota, as the sale left it.
    int delivered = 0;
    /// Done, on each device, in order.
    std::vector<int> finished;
};

const RoundManager& Round() {
    return *RoundManager::instance();
}

/// What one device saw happen, through the signals that its HUD hears.
struct Witness {
    int resets = 0;
    int quotasMet = 0;
    std::vector<std::pair<int, int>> payments;
    std::pair<int, int> walletAtStart;
};

std::pair<int, int> Wallet() {
    const CurrencyManager& wallet = *CurrencyManager::instance();
    return {wallet.GetSilverCurrency(), wallet.GetGoldCurrency()};
}

Routine Watch(Ref<Bot> bot, std::shared_ptr<Witness> witness) {
    witness->walletAtStart = Wallet();
    RoundEvents& events = Service<RoundEvents>();
    events.roundReset.Connect(bot.Get(), [witness] { ++witness->resets; });
    events.quotaMet.Connect(bot.Get(), [witness] { ++witness->quotasMet; });
    events.rewardPaid.Connect(
        bot.Get(), [witness](int silver, int gold) { witness->payments.emplace_back(silver, gold); });
    co_return;
}

/// Every player goes into the level and brings back what it can carry; the first pulls the lever both ways.
Task<void> Expedition(Ref<Bot> bot, int index, std::shared_ptr<Crewboard> board,
                      std::shared_ptr<Witness> witness) {
    const int resets = witness->resets;
    if (index == 0)
        co_await PullLever(bot);
    else
        co_await Until([] { return Round().portalOpen && !Round().portalOpening; });
    co_await Seconds(index * kStaggerSeconds);
    board->fetched += co_await FetchLoot(bot);
    ++board->back;
    if (index == 0) {
        co_await Until([&] { return board->back == board->players; });
        board->back = 0;
        co_await PullLever(bot);
    }
    co_await Until([&] { return witness->resets > resets && !Round().portalOpen && !Round().portalOpening; });
}

/// The first player opens and closes the sales area until the last day has come.
Task<void> WaitOutDays(Ref<Bot> bot, int lastDay) {
    while (Round().daysToQuota > lastDay) {
        const int days = Round().daysToQuota;
        co_await OpenSalesArea(bot);
        co_await CloseSalesArea(bot);
        co_await Until([&] { return Round().daysToQuota != days || Round().currentRun != 1; });
    }
}

Routine Shift(Ref<Bot> bot, int index, int rounds, std::shared_ptr<Crewboard> board,
              std::shared_ptr<Witness> witness) {
    // The first quota: loot fetched in the first days, and sold on the last at the full price.
    for (int round = 0; round < rounds; ++round)
        co_await Expedition(bot, index, board, witness);
    if (index == 0) {
        co_await WaitOutDays(bot, 0);
        co_await OpenSalesArea(bot);
        board->atCounter = 0;
    }
    co_await Until([&] { return board->atCounter == index; });
    board->onCounter += co_await PutOnCounter(bot);
    ++board->atCounter;
    if (index == 0) {
        co_await Until([&] { return board->atCounter == board->players; });
        co_await PressSaleButton(bot);
        board->delivered = Round().currentItemsLab;
        co_await CloseSalesArea(bot);
    }
    co_await Until([] { return Round().currentRun == 2; });

    // The second: nothing is sold, and the last day's end is the end.
    if (index == 0) {
        co_await WaitOutDays(bot, 0);
        co_await OpenSalesArea(bot);
        co_await CloseSalesArea(bot);
    }
    co_await Until([] { return Round().IsGameOver(); });
    const NotificationManager& hud = *World().Find<NotificationManager>();
    const double start = Time().Now();
    co_await Until([&] { return hud.exitDeathPanel->IsActive() || Time().Now() - start > kEndingSeconds; });
    board->finished.push_back(index);
}

Verdict Play(Crew& crew) {
    const int players = static_cast<int>(crew.members.size());
    const int rounds = crew.settings.rounds;
    Verdict verdict;
    if (rounds > RoundManager::kDaysPerQuota) {
        verdict.faults.push_back(
            fmt::format("A quota has {} days for rounds, not {}.", RoundManager::kDaysPerQuota, rounds));
        return verdict;
    }
    const auto board = std::make_shared<Crewboard>(Crewboard{.players = players});
    std::vector<std::shared_ptr<Witness>> witnesses;
    std::vector<RoutineHandle> shifts;
    for (int index = 0; index < players; ++index) {
        const Ref<Bot> bot = crew.members[static_cast<std::size_t>(index)].bot;
        const auto& witness = witnesses.emplace_back(std::make_shared<Witness>());
        crew.members[static_cast<std::size_t>(index)].device->Do([&] {
            bot->StartRoutine(Watch(bot, witness));
            shifts.push_back(bot->StartRoutine(Shift(bot, index, rounds, board, witness)));
        });
    }
    const auto over = [&] { return std::ranges::none_of(shifts, &RoutineHandle::IsRunning); };
    if (!crew.RunUntil(over, kTimeout))
        verdict.faults.push_back("The shifts were not over in time.");
    crew.Run(1);

    // What the first device saw is what the line reports; every other device must have seen the same.
    verdict.rounds = witnesses.front()->resets;
    verdict.quotasMet = witnesses.front()->quotasMet;
    if (board->finished.size() != static_cast<std::size_t>(players))
        verdict.faults.push_back(
            fmt::format("{} of {} players came to the rewards panel.", board->finished.size(), players));
    if (board->fetched <= 0)
        verdict.faults.push_back("Nobody brought anything back from the level.");
    const RunReward met = RunReward{700, 10};
    for (int index = 0; index < players; ++index) {
        const Witness& witness = *witnesses[static_cast<std::size_t>(index)];
        const Member& member = crew.members[static_cast<std::size_t>(index)];
        const auto fault = [&](std::string what) {
            verdict.faults.push_back(fmt::format("Player {} {}", index + 1, what));
        };
        if (witness.resets != rounds)
            fault(fmt::format("saw {} round resets in {} rounds.", witness.resets, rounds));
        if (witness.quotasMet != 1)
            fault(fmt::format("saw {} quotas met, and one was.", witness.quotasMet));
        // Met in the first cycle, missed in the second, whose consolation is 30 percent of 900 silver.
        const std::vector<std::pair<int, int>> paid{{met.silver, met.gold}, {270, 0}};
        if (witness.payments != paid)
            fault(fmt::format("was paid {}, and should be {}.", witness.payments, paid));
        member.device->Do([&] {
            const auto [silver, gold] = Wallet();
            const auto [silverBefore, goldBefore] = witness.walletAtStart;
            if (silver - silverBefore != 970 || gold - goldBefore != 10)
                fault(fmt::format("holds {} silver and {} gold more than at the start.",
                                  silver - silverBefore, gold - goldBefore));
            const NotificationManager& hud = *World().Find<NotificationManager>();
            if (!hud.exitDeathPanel->IsActive())
                fault("does not see the rewards panel.");
            else if (hud.silverQuantity->Text() != "970" || hud.goldQuantity->Text() != "10")
                fault(fmt::format("reads {} silver and {} gold on the rewards panel.",
                                  hud.silverQuantity->Text(), hud.goldQuantity->Text()));
            if (!Round().IsGameOver())
                fault("is not at game over.");
        });
    }
    if (board->onCounter != board->fetched)
        verdict.faults.push_back(
            fmt::format("{} was fetched, and {} put on the counter.", board->fetched, board->onCounter));
    // On the last day, at the full price.
    if (board->delivered != board->onCounter)
        verdict.faults.push_back(
            fmt::format("{} was put on the counter, and {} delivered.", board->onCounter, board->delivered));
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
