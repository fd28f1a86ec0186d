#pragma once

#include "game/run/QuotaRules.h"
#include "playtest/Bot.h"
#include "playtest/Scenario.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace drennholt {

class RoundManager;

/// The longest that a player waits for the others, or for the game to answer.
inline constexpr double kPatience = 120;
/// The longest that a player who is back waits for the round to end: as long as the run clock runs.
inline constexpr double kRoundSeconds = 400;

/// What the players tell each other, as they would over voice: the scenario's script, and no game state. A
/// member is a player of the scenario, whether or not they are in the game yet, or still.
struct Crewboard {
    explicit Crewboard(int members)
        : present(static_cast<std::size_t>(members), true), fallen(present.size(), false),
          backIn(present.size(), 0), doing(present.size()) {}

    int Members() const { return static_cast<int>(present.size()); }
    int Present() const;
    /// The first of those present and alive pulls the lever and works the sales computer; when they go or
    /// die, the next does.
    bool Leads(int member) const;
    /// Everyone present came back from the level for good in that round, or died there.
    bool AllBackFrom(int round) const;
    /// The member is gone, and their turn at the counter with them.
    void Leave(int member);
    /// To the next present member, or to `Members()` once everyone has had a turn.
    void PassTurn();

    std::vector<bool> present;
    /// Dead until the round's reset, watching the others.
    std::vector<bool> fallen;
    /// The round in which each came back for good, or died.
    std::vector<int> backIn;
    /// The last round whose portal stood open.
    int openRound = 0;
    /// The last round whose lever was pulled to shut the portal, and by whom: should they go before the
    /// others heard of it, the next who leads pulls it again.
    int closedRound = 0;
    int closedBy = -1;
    /// The value that came back from the level, and that was put on the counter.
    int fetched = 0;
    int onCounter = 0;
    /// Toward the quota, as the last sale left it.
    int delivered = 0;
    /// The last sale whose area is open, and who opened it: should they go before the others heard of it,
    /// whoever has the turn at the counter opens it again. Then whose counter turn it is, and the last sold.
    int openedSale = 0;
    int openedBy = -1;
    int atCounter = -1;
    int soldSale = 0;
    /// What each member was doing last, for when one is stuck.
    std::vector<std::string> doing;
};

/// What one device saw happen, through the signals that its screens hear.
struct Witness {
    int resets = 0;
    int quotasMet = 0;
    int gameOvers = 0;
    std::vector<RunReward> payments;
    RunReward walletAtStart;
};

/// The current device's round controller; throws while there is none.
const RoundManager& RoundState();
/// The current device's silver and gold.
RunReward Wallet();
/// What the current device's wallet holds beyond what it held when the witness began to watch.
RunReward GainedSinceStart(const Witness& witness);
/// The witness hears the current device's round from now on, for as long as the bot lasts.
void Watch(Bot& bot, const std::shared_ptr<Witness>& witness);
std::string Describe(const std::vector<RunReward>& payments);

/// Waits, but not for ever: a player who waits in vain gives up, as a bot's verbs do.
Task<void> AwaitThat(Ref<Bot> bot, std::function<bool()> condition, std::string what,
                     double patience = kPatience);
bool PortalStill(bool open);

/// One round (counted from 1 by the caller): whoever leads opens the portal; everyone fetches loot, again as
/// long as the team has less than the quota, and leaves it on the lab's floor; whoever leads shuts the portal
/// once everyone present is back, and all wait for the round to end. Whoever an enemy kills drops what they
/// carry, brings nothing back, and waits as a spectator for the reset, which the death of all brings about
/// by itself; a bot that the run clock or the closing portal kills throws, as one that is stuck does.
Task<void> Expedition(Ref<Bot> bot, int member, int round, std::shared_ptr<Crewboard> board,
                      std::shared_ptr<Witness> witness);
/// Whoever leads opens and closes the sales area until the last day has come.
Task<void> WaitOutDays(Ref<Bot> bot);
/// A sale (counted from 1 by the caller): whoever leads opens the sales area; each in turn puts on the
/// counter what lies on the lab's floor; whoever leads then presses the sale button and closes the area.
Task<void> SellTogether(Ref<Bot> bot, int member, int sale, std::shared_ptr<Crewboard> board);
/// The same at the full price, once whoever leads has waited out the days.
Task<void> SellOnLastDay(Ref<Bot> bot, int member, int sale, std::shared_ptr<Crewboard> board);

/// Once every member's splash has given them a bot, starts the member's shift on it.
std::vector<RoutineHandle> StartShifts(Crew& crew, const std::function<Routine(Ref<Bot>, int member)>& shift);
bool AnyRunning(const std::vector<RoutineHandle>& shifts);

/// A fault for each witness who was not paid exactly once, alike with the others, or whose wallet grew by
/// anything else.
void CheckPaidOnce(Crew& crew, const std::vector<std::shared_ptr<Witness>>& witnesses, Verdict& verdict);

} // namespace drennholt
