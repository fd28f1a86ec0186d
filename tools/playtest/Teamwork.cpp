/*
 * Plays several bots as one crew: each runs its own coroutine, and they agree on who does what
 * through one shared `Crewboard`. `StartShifts` starts a routine on every member's bot; such a
 * routine calls `Watch` before its first `Expedition`, so that its `Witness` counts from there,
 * and sells once the rounds are done. The steps wait in `AwaitThat` for a condition on the board
 * or on the device's own round state, and since `Leads` is worked out anew at each check, another
 * member takes over when the leader goes or dies. `CheckPaidOnce` compares the witnesses
 * afterwards.
 */
#include "playtest/Teamwork.h"

#include "game/player/FirstPersonController.h"
#include "game/player/PlayerManager.h"
#include "game/player/PlayerMatchStatus.h"
#include "game/profile/CurrencyManager.h"
#include "game/run/ClockNetworkManager.h"
#include "game/run/RoundEvents.h"
#include "game/run/RoundManager.h"
#include "net/session/NetworkRunner.h"
#include "platform/localisation/Localisation.h"
#include "playtest/Attempt.h"
#include "playtest/Errands.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>

namespace drennholt {

namespace {

/// So that they go through the doors one after the other.
constexpr double kStaggerSeconds = 2;
/// Another trip into the level only with this much left on the run clock, or with as long again as the last
/// trip took, and a half more, should that be longer: on a poor line a trip can take three minutes.
constexpr double kTripSeconds = 150;
constexpr double kTripMargin = 1.5;
// Longer than `kPatience`, because a turn at the counter comes only after the members before have
// put their loot down.
constexpr double kCounterSeconds = 600;
/// For what a player did just before they went to come down a slow line.
constexpr double kLineSeconds = 5;

/// Whether the run clock leaves time for another trip like the last.
bool TimeForAnotherTrip(double lastTrip) {
    // Without a clock or a runner the answer is no. A last trip of 60 s would ask for 90, so the
    // floor of 150 holds; one of 180 s asks for 270.
    const ClockNetworkManager* clock = ClockNetworkManager::instance();
    const NetworkRunner* runner = NetworkRunner::instance();
    return clock && runner &&
           clock->clockEndTime - runner->SimulationTime() > std::max(kTripSeconds, lastTrip * kTripMargin);
}

// The text stays after a routine throws, so a report can still tell where the member stopped. A
// number outside the crew throws.
std::string& Doing(Crewboard& board, int member) {
    return board.doing.at(static_cast<std::size_t>(member));
}

/// Into the level and back, leaving on the lab's floor what it found; `value` is what it brought back.
Task<void> Trip(Ref<Bot> bot, int member, std::shared_ptr<Crewboard> board, std::shared_ptr<int> value) {
    *value = co_await FetchLoot(bot);
    // By now `value` is set, and as the caller shares it, it outlives a trip that is broken off. A
    // bot killed during `FetchLoot` leaves the caller's 0 in it.
    Doing(*board, member) = "leaving loot in the lab";
    co_await LeaveLoot(bot, kLeaveSpots.at(static_cast<std::size_t>(member)));
}

/// The round's end kills whoever it finds outside the lab: a bot that it catches there was too slow or stuck.
bool LeftBehind() {
    // The cause of death is told by its text, so the comparison is with the translated message and
    // not with its key.
    const FirstPersonController* character = LocalCharacter();
    return character && character->matchStatus->playerDetail.Get() == Translate(RoundManager::kLeftBehind);
}

/// The dead wait for the reset, which brings them back alive to the lab's floor, where they look again.
Task<void> Revive(Ref<Bot> bot) {
    // `Fallen()` is asked first, so `Character()` is used only once the bot is no longer fallen.
    // The survey has to follow the teleport, or it would look round from the wrong place.
    co_await AwaitThat(
        bot, [bot] { return !Fallen() && !bot->Character().isTeleporting; }, "the reset to bring it back");
    bot->Survey();
}

} // namespace

int Crewboard::Present() const {
    return static_cast<int>(std::ranges::count(present, true));
}

// The lowest number that is present and not fallen leads. With member 0 gone and member 1 dead,
// member 2 does.
bool Crewboard::Leads(int member) const {
    for (std::size_t each = 0; each < present.size(); ++each)
        if (present[each] && !fallen[each])
            return static_cast<int>(each) == member;
    // With everyone dead or gone nobody leads, so nobody pulls a lever; the dead then wait for the
    // reset alone.
    return false;
}

// Those who are gone don't count, and the dead do, because `Expedition` writes `backIn` for them
// too. With nobody present it is true.
bool Crewboard::AllBackFrom(int round) const {
    for (std::size_t member = 0; member < present.size(); ++member)
        if (present[member] && backIn[member] < round)
            return false;
    return true;
}

// When it isn't the member's turn, clearing `present` is enough: `PassTurn` steps over them later.
void Crewboard::Leave(int member) {
    present.at(static_cast<std::size_t>(member)) = false;
    if (atCounter == member)
        PassTurn();
}

// Moves on by at least one, so from -1 it finds the first present member. Of four with member 1
// gone, the turn goes 0, 2, 3, 4, and 4 means that everyone is done. The bound is tested before
// `present` is read.
void Crewboard::PassTurn() {
    do
        ++atCounter;
    while (atCounter < Members() && !present[static_cast<std::size_t>(atCounter)]);
}

const RoundManager& RoundState() {
    const RoundManager* round = RoundManager::instance();
    if (!round || !round->CanAccessNetworkedState())
        throw std::runtime_error("There is no round controller.");
    return *round;
}

RunReward Wallet() {
    const CurrencyManager& wallet = *CurrencyManager::instance();
    return {wallet.GetSilverCurrency(), wallet.GetGoldCurrency()};
}

RunReward GainedSinceStart(const Witness& witness) {
    const RunReward now = Wallet();
    return {now.silver - witness.walletAtStart.silver, now.gold - witness.walletAtStart.gold};
}

// The wallet is read before the signals are connected, so a payment that is heard is also part of
// the gain. The handlers share ownership of the witness and keep it alive.
void Watch(Bot& bot, const std::shared_ptr<Witness>& witness) {
    witness->walletAtStart = Wallet();
    RoundEvents& events = Service<RoundEvents>();
    events.roundReset.Connect(&bot, [witness] { ++witness->resets; });
    events.quotaMet.Connect(&bot, [witness] { ++witness->quotasMet; });
    events.gameOverBegun.Connect(&bot, [witness] { ++witness->gameOvers; });
    events.rewardPaid.Connect(
        &bot, [witness](int silver, int gold) { witness->payments.push_back({silver, gold}); });
}

// Two payments read as "100 silver and 5 gold, then 50 silver and 0 gold".
std::string Describe(const std::vector<RunReward>& payments) {
    std::vector<std::string> each;
    for (const auto [silver, gold] : payments)
        each.push_back(fmt::format("{} silver and {} gold", silver, gold));
    return each.empty() ? "nothing" : fmt::format("{}", fmt::join(each, ", then "));
}

Task<void> AwaitThat(Ref<Bot> bot, std::function<bool()> condition, std::string what, double patience) {
    const double start = Time().Now();
    co_await Until([&] { return condition() || Time().Now() - start > patience; });
    // Asked again, so a condition that comes true just as the patience runs out still counts. It
    // therefore has to be free of side effects and to stay true once met.
    if (!condition())
        throw std::runtime_error(fmt::format("{} waited in vain for {}", bot->Name(), what));
}

// While `portalOpening` is set, this is false for open and for shut alike, so `!PortalStill(true)`
// doesn't mean that the portal is shut.
bool PortalStill(bool open) {
    return RoundState().portalOpen == open && !RoundState().portalOpening;
}

Task<void> Expedition(Ref<Bot> bot, int member, int round, std::shared_ptr<Crewboard> board,
                      std::shared_ptr<Witness> witness) {
    // Taken before anything else, so that a reset which comes while this bot is still in the level
    // is noticed later as a higher count.
    const int resets = witness->resets;
    Doing(*board, member) = "opening the portal";
    // The others wait for the open portal; the leader also wakes when it stands shut, pulls the
    // lever and goes round again to wait. Should the leader go first, the next one wakes in the
    // same way.
    while (!PortalStill(true)) {
        co_await AwaitThat(
            bot, [&] { return PortalStill(true) || (board->Leads(member) && PortalStill(false)); },
            "the portal to open");
        if (!PortalStill(true))
            co_await PullLever(bot);
    }
    // The members come past here at different times, and the maximum keeps a late one from setting
    // the round back.
    board->openRound = std::max(board->openRound, round);
    // Member 0 goes at once, member 3 after 6 seconds.
    co_await Seconds(member * kStaggerSeconds);
    bool fell = false;
    // `fetched` adds up over all rounds, so with the quota already reached each bot still makes
    // one trip in a new round, and then stops.
    for (bool more = true; more;) {
        Doing(*board, member) = "fetching loot";
        const double start = Time().Now();
        const auto value = std::make_shared<int>(0);
        fell = !co_await UnlessFallen(bot, Trip(bot, member, board, value));
        // Death by an enemy is part of play and goes on below; being left behind ends the routine
        // with an error.
        if (fell && LeftBehind())
            throw std::runtime_error(
                fmt::format("{} was left behind, {}", bot->Name(), Doing(*board, member)));
        // What the dead carried lies where they fell, for another to bring back.
        board->fetched += *value;
        // Nothing that it could reach is left, once a trip brings nothing back.
        more = !fell && *value > 0 && board->fetched < RoundState().currentQuota &&
               TimeForAnotherTrip(Time().Now() - start);
    }
    if (fell) {
        fmt::print(stderr, "{} was killed in round {}, and watches the others\n", bot->Name(), round);
        // From here `Leads` passes this member over, so a living one works the lever.
        board->fallen.at(static_cast<std::size_t>(member)) = true;
        Doing(*board, member) = "dead, watching the others";
    }
    // Set for the dead as well: without it `AllBackFrom` would stay false and nobody would shut
    // the portal.
    board->backIn.at(static_cast<std::size_t>(member)) = round;
    if (!fell)
        Doing(*board, member) = "waiting for the portal to shut";
    // Both parts are needed: the reset must have been heard, and the portal must be at rest before
    // the next round may open it.
    const auto over = [&] { return witness->resets > resets && PortalStill(false); };
    while (!over()) {
        co_await AwaitThat(
            bot,
            [&] {
                // `closedBy` is -1 until the first closing, and must not be used as an index then.
                const bool closerGone =
                    board->closedBy >= 0 && !board->present[static_cast<std::size_t>(board->closedBy)];
                return over() || (board->Leads(member) && board->AllBackFrom(round) &&
                                  (board->closedRound < round || (closerGone && PortalStill(true))));
            },
            "the round to end", kRoundSeconds);
        if (over())
            break;
        // Noted before the pull, so that a leader who goes halfway through it is known as the
        // closer, and the next can pull again if the portal still stands open.
        board->closedRound = round;
        board->closedBy = member;
        co_await PullLever(bot);
    }
    if (fell) {
        co_await Revive(bot);
        // Only after the revival, so that the lead doesn't fall to a member who is still being
        // brought back.
        board->fallen.at(static_cast<std::size_t>(member)) = false;
    }
}

Task<void> WaitOutDays(Ref<Bot> bot) {
    while (RoundState().daysToQuota > 0) {
        // Opening and closing the area uses up one day, so 3 days left take three passes. The wait
        // for a new number keeps the loop from acting on the old one.
        const int days = RoundState().daysToQuota;
        co_await OpenSalesArea(bot);
        co_await CloseSalesArea(bot);
        co_await AwaitThat(bot, [&] { return RoundState().daysToQuota != days; }, "the day to end");
    }
}

Task<void> SellTogether(Ref<Bot> bot, int member, int sale, std::shared_ptr<Crewboard> board) {
    Doing(*board, member) = "waiting for a turn at the counter";
    // A member who comes after the opening skips this loop. If the leader goes while opening,
    // `openedSale` is still below `sale`, and the next leader opens the area.
    while (board->openedSale < sale) {
        co_await AwaitThat(
            bot,
            [&] {
                return (board->openedSale == sale && board->atCounter == member) ||
                       (board->Leads(member) && board->openedSale < sale);
            },
            "a turn at the counter", kCounterSeconds);
        if (board->openedSale == sale)
            break;
        Doing(*board, member) = "opening the sales area";
        co_await OpenSalesArea(bot);
        board->openedSale = sale;
        board->openedBy = member;
        // The last sale left the turn at `Members()`, so it starts again from -1 and goes to the
        // first present member, who need not be the opener.
        board->atCounter = -1;
        board->PassTurn();
    }
    co_await AwaitThat(
        bot, [&] { return board->atCounter == member; }, "a turn at the counter", kCounterSeconds);
    // `openedBy` is valid here, since nobody gets past the loop above before an opener has been
    // noted.
    const auto openerGone = [&] { return !board->present.at(static_cast<std::size_t>(board->openedBy)); };
    co_await AwaitThat(
        bot, [&] { return RoundState().salesAreaOpen() || openerGone(); }, "the sales area to open");
    if (!RoundState().salesAreaOpen()) {
        // The opener may have opened it just before they went, and a slow line still bring the news: a
        // press at the computer would then shut it again.
        const double since = Time().Now();
        co_await Until([&] { return RoundState().salesAreaOpen() || Time().Now() - since > kLineSeconds; });
    }
    if (!RoundState().salesAreaOpen()) {
        Doing(*board, member) = "opening the sales area again";
        co_await OpenSalesArea(bot);
    }
    Doing(*board, member) = "putting loot on the counter";
    board->onCounter += co_await SellFrom(bot, kLabFloor);
    // Passed on only once the loot is down, so a turn of `Members()` or more means that the
    // counter holds everyone's.
    board->PassTurn();
    Doing(*board, member) = "waiting for the sale";
    while (board->soldSale < sale) {
        co_await AwaitThat(
            bot,
            [&] {
                return board->soldSale >= sale ||
                       (board->Leads(member) && board->atCounter >= board->Members());
            },
            "everyone's loot", kCounterSeconds);
        if (board->soldSale >= sale)
            break;
        Doing(*board, member) = "selling";
        co_await PressSaleButton(bot);
        // Read after the press but before the area closes, because closing it ends the day.
        board->delivered = RoundState().currentItemsLab;
        co_await CloseSalesArea(bot);
        // Set last: the others stay until the area is closed, and if the seller goes earlier, the
        // next leader takes over the sale.
        board->soldSale = sale;
    }
}

Task<void> SellOnLastDay(Ref<Bot> bot, int member, int sale, std::shared_ptr<Crewboard> board) {
    // The others go straight to `SellTogether` and wait there, so the days must pass within their
    // `kCounterSeconds`.
    if (board->Leads(member)) {
        Doing(*board, member) = "waiting out the days";
        co_await WaitOutDays(bot);
    }
    co_await SellTogether(bot, member, sale, board);
}

std::vector<RoutineHandle> StartShifts(Crew& crew,
                                       const std::function<Routine(Ref<Bot>, int member)>& shift) {
    const auto allHaveBots = [&] {
        return std::ranges::all_of(crew.members, [](const Member& member) { return bool(member.bot); });
    };
    if (!crew.RunUntil(allHaveBots, kPatience))
        throw std::runtime_error("Not everyone came past the splash.");
    std::vector<RoutineHandle> shifts;
    for (int index = 0; index < static_cast<int>(crew.members.size()); ++index) {
        const Member& member = crew.members[static_cast<std::size_t>(index)];
        // Run on the member's own device, which must be current while its routine starts. The
        // index is the member's number on the board, and the handles come back in the same order.
        member.device->Do([&] {
            // The same hands go on into the game.
            member.bot->Object().KeepAcrossLoads();
            shifts.push_back(member.bot->StartRoutine(shift(member.bot, index)));
        });
    }
    return shifts;
}

bool AnyRunning(const std::vector<RoutineHandle>& shifts) {
    return std::ranges::any_of(shifts, &RoutineHandle::IsRunning);
}

void CheckPaidOnce(Crew& crew, const std::vector<std::shared_ptr<Witness>>& witnesses, Verdict& verdict) {
    // The first player is the yardstick. If they were paid twice and the second player once, both
    // are at fault: one for the count, the other for the difference.
    const std::vector<RunReward>& first = witnesses.front()->payments;
    for (std::size_t index = 0; index < witnesses.size(); ++index) {
        const Witness& witness = *witnesses[index];
        const auto fault = [&](std::string what) {
            verdict.faults.push_back(fmt::format("Player {} {}.", index + 1, what));
        };
        if (witness.payments.size() != 1 || witness.payments != first)
            fault(fmt::format("was paid {}, and the first player {}", Describe(witness.payments),
                              Describe(first)));
        // `Wallet` reads the current device, hence the switch to this player's. The gain is
        // checked only against a single payment; any other count is a fault already.
        crew.members[index].device->Do([&] {
            const RunReward gained = GainedSinceStart(witness);
            if (witness.payments.size() == 1 && gained != witness.payments.front())
                fault(fmt::format("gained {} in the wallet", Describe({gained})));
        });
    }
}

} // namespace drennholt
