/*
 * Cuts off the first player's device at a moment drawn from the seed and checks that the others
 * still finish two rounds. Play starts a Shift for each member, watches the first player's device
 * through IsAt, lets a drawn part of the moment pass and then makes the device vanish. After that
 * the lists of shifts and witnesses hold the remaining players only, so their places are one lower
 * than the member numbers, while the board and the crew keep the old numbering.
 */
#include "game/player/FirstPersonController.h"
#include "game/player/PlayerManager.h"
#include "game/run/RoundManager.h"
#include "net/session/NetworkRunner.h"
#include "playtest/Gathering.h"
#include "playtest/Scenario.h"
#include "playtest/Teamwork.h"

#include <fmt/format.h>

namespace drennholt {

namespace {

// Applies twice: to reaching the moment, and again to the others finishing.
constexpr double kTimeout = 1800;
// Has to match the number of expeditions in Shift, as the resets are compared with it.
constexpr int kRounds = 2;

/// When the first player's device stops dead, each with how long the moment lasts at most, in seconds; how
/// far into it is drawn from the seed as well.
enum class Moment { InRoom, DuringStart, AtLever, PortalOpening, InLevel, DuringSale, Closing };
struct MomentWindow {
    Moment moment;
    std::string_view name;
    double seconds;
};
// The place in this list is what a seed selects, so reordering or inserting entries changes what
// the known seeds play.
constexpr std::array kMoments{
    MomentWindow{Moment::InRoom, "in the room", 0.5},
    MomentWindow{Moment::DuringStart, "during the start", 0.3},
    MomentWindow{Moment::AtLever, "at the lever", 0.1},
    MomentWindow{Moment::PortalOpening, "while the portal opens", 20},
    MomentWindow{Moment::InLevel, "in the level", 10},
    MomentWindow{Moment::DuringSale, "during a sale", 2},
    MomentWindow{Moment::Closing, "in the closing sequence", 4},
};
// The device vanishes at 0, 1/4, 1/2 or 3/4 of the window, never at its very end. With seven
// moments that makes 28 cases, and seed 28 plays the same one as seed 0.
constexpr int kFractions = 4;

/// Whether the current device, the first player's, is at the moment.
bool IsAt(Moment moment, const Crewboard& board) {
    const NetworkRunner* runner = NetworkRunner::instance();
    const RoundManager* round = RoundManager::instance();
    // The round's fields are read only behind this test, since its networked state is not
    // accessible at every time.
    const bool inRound = round && round->CanAccessNetworkedState();
    switch (moment) {
    // Waits for three, so that two are left once the first is gone.
    case Moment::InRoom: return InRoom() && runner && runner->Players().size() >= 3;
    case Moment::DuringStart:
        return runner && runner->Session() && runner->Session()->Property("GameStartState") == "Starting";
    case Moment::AtLever:
        return inRound && round->playerInButton && !round->portalOpen && !round->portalOpening;
    // The two portal flags tell the phases apart: opening without open is the way up, and both
    // together are the closing sequence below.
    case Moment::PortalOpening: return inRound && round->portalOpening && !round->portalOpen;
    case Moment::InLevel: {
        const FirstPersonController* character = LocalCharacter();
        return character && character->playerInLevel.Get();
    }
    // Holds during the first sale alone, from its opening until it is counted as sold.
    case Moment::DuringSale:
        // The sales area open, and the counter being filled.
        return inRound && round->salesAreaOpen() && board.openedSale == 1 && board.soldSale == 0;
    case Moment::Closing:
        // The door shutting, the board, the reset and the clearing up.
        return inRound && round->portalOpen && round->portalOpening;
    }
    // Reached only by a value that is none of the enumerators.
    return false;
}

/// Two rounds, with a sale between them, whoever is left.
Routine Shift(Ref<Bot> bot, int member, std::shared_ptr<Crewboard> board, std::shared_ptr<Witness> witness) {
    co_await Gather(bot, member, board);
    // The witness starts once the lab is reached and before the first expedition, so that it sees
    // both resets.
    Watch(*bot, witness);
    co_await Expedition(bot, member, 1, board, witness);
    co_await SellTogether(bot, member, 1, board);
    co_await Expedition(bot, member, 2, board, witness);
    // Play compares this exact word. A shift that breaks off leaves its last activity here
    // instead, and the fault then quotes it.
    board->doing[static_cast<std::size_t>(member)] = "done";
}

Verdict Play(Crew& crew) {
    const int players = static_cast<int>(crew.members.size());
    Verdict verdict;
    if (players < 3) {
        verdict.faults.emplace_back("Two have to be left to start a game.");
        return verdict;
    }
    // The remainder picks the moment and the quotient the part of it. Seed 10 gives 10 % 7 = 3,
    // while the portal opens, and 10 / 7 % 4 = 1, so a quarter of 20 s: 5.0 s into it.
    const MomentWindow& window = kMoments.at(crew.settings.seed % kMoments.size());
    const double into =
        window.seconds * static_cast<double>(crew.settings.seed / kMoments.size() % kFractions) / kFractions;
    fmt::print(stderr, "The first player vanishes {}, {:.1f} s into it\n", window.name, into);

    const auto board = std::make_shared<Crewboard>(players);
    std::vector<std::shared_ptr<Witness>> witnesses;
    for (int member = 0; member < players; ++member)
        witnesses.push_back(std::make_shared<Witness>());
    std::vector<RoutineHandle> shifts = StartShifts(crew, [&](Ref<Bot> bot, int member) {
        return Shift(bot, member, board, witnesses[static_cast<std::size_t>(member)]);
    });

    Device& host = *crew.members.front().device;
    // Ends as well when no shift is running any more, so a crew that failed early does not use up
    // the whole timeout. IsAt has to run inside Do because it reads the device's own instances.
    if (!crew.RunUntil(
            [&] { return !AnyRunning(shifts) || host.Do([&] { return IsAt(window.moment, *board); }); },
            kTimeout)) {
        verdict.faults.push_back(fmt::format("The first player never came {}.", window.name));
        return verdict;
    }
    crew.Run(into);
    // Catches shifts that ended before the moment came and those that ended in the extra time just
    // run.
    if (!AnyRunning(shifts)) {
        verdict.faults.push_back(
            fmt::format("The shifts were over before the first player was {}.", window.name));
        return verdict;
    }
    crew.Vanish(0);
    // Tells the board as well, because the others count who is present and would go on waiting for
    // the vanished player.
    board->Leave(0);
    // The vanished player's shift and witness are dropped, so that the wait below and the checks
    // concern the others alone.
    shifts.erase(shifts.begin());
    witnesses.erase(witnesses.begin());

    if (!crew.RunUntil([&] { return !AnyRunning(shifts); }, kTimeout))
        verdict.faults.emplace_back("The shifts were not over in time.");
    crew.Run(1);

    // The first witness left is the second player's.
    verdict.rounds = witnesses.front()->resets;
    for (int member = 1; member < players; ++member) {
        // Shifted by one because the first witness was erased; the board and the crew's members
        // were not.
        const Witness& witness = *witnesses[static_cast<std::size_t>(member - 1)];
        const std::string& doing = board->doing[static_cast<std::size_t>(member)];
        if (witness.resets != kRounds || doing != "done")
            verdict.faults.push_back(fmt::format("Player {} saw {} round resets, and was last {}.",
                                                 member + 1, witness.resets, doing));
        crew.members[static_cast<std::size_t>(member)].device->Do([&] {
            // Counted in each remaining player's own world: of four who started, three characters
            // must be left, so the vanished one has to be gone there.
            const std::size_t seen = World().FindAll<FirstPersonController>().size();
            if (seen != static_cast<std::size_t>(players - 1))
                verdict.faults.push_back(fmt::format("Player {} sees {} players.", member + 1, seen));
        });
    }
    return verdict;
}

} // namespace

// The three players asked for here are the same lower limit that Play checks.
Scenario HostLeavesScenario() {
    return {.name = "host-leaves",
            .about =
                "The room's first player vanishes at a moment drawn from the seed, and the others finish "
                "that round and play the next",
            .play = Play,
            .arrange = ArrangeCrewMember,
            .startsAtSplash = true,
            .fewestPlayers = 3};
}

} // namespace drennholt
