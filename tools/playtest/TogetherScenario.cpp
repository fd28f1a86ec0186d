/*
 * Defines the scenario in which a crew gathers in a room, plays the rounds asked for, sells on the
 * last day and must be paid alike. `Play` gives every member a `Shift` on their own bot, with one
 * board shared by all and a witness for each. Once the shifts are over, or the time is up, it
 * compares what the witnesses counted with what the board says. What went wrong is gathered as
 * faults in the verdict, so one run can report several.
 */
#include "game/profile/PlayerNameValidator.h"
#include "game/profile/ProfileKeys.h"
#include "game/run/RoundManager.h"
#include "platform/preferences/Preferences.h"
#include "playtest/Gathering.h"
#include "playtest/Scenario.h"
#include "playtest/Teamwork.h"

#include <fmt/format.h>

namespace drennholt {

namespace {

constexpr double kTimeout = 1800;

// A step that waits in vain throws, which leaves the member's last `doing` on the board for `Play`
// to report.
Routine Shift(Ref<Bot> bot, int member, int rounds, std::shared_ptr<Crewboard> board,
              std::shared_ptr<Witness> witness) {
    co_await Gather(bot, member, board);
    // Before the first round, or its reset and payment would go uncounted.
    Watch(*bot, witness);
    for (int round = 1; round <= rounds; ++round)
        co_await Expedition(bot, member, round, board, witness);
    co_await SellOnLastDay(bot, member, 1, board);
    board->doing[static_cast<std::size_t>(member)] = "waiting for the quota";
    // The first run is number 1, so 2 means that the quota was met and the next run has begun.
    co_await AwaitThat(bot, [] { return RoundState().currentRun == 2; }, "the quota to be met");
    // `Play` compares this exact word; it shows that the shift came to its end.
    board->doing[static_cast<std::size_t>(member)] = "paid";
}

Verdict Play(Crew& crew) {
    const int players = static_cast<int>(crew.members.size());
    const int rounds = crew.settings.rounds;
    Verdict verdict;
    // Each round takes one of the quota's days, so more rounds than days can't be played.
    if (players < 2 || rounds > RoundManager::kDaysPerQuota) {
        verdict.faults.push_back(fmt::format(
            "A room needs two players, and a quota leaves {} days for rounds.", RoundManager::kDaysPerQuota));
        return verdict;
    }
    const auto board = std::make_shared<Crewboard>(players);
    std::vector<std::shared_ptr<Witness>> witnesses;
    for (int member = 0; member < players; ++member)
        witnesses.push_back(std::make_shared<Witness>());
    // The lambda only calls `Shift`, which takes its arguments by value. Were it a coroutine
    // itself, its captures would be gone once this statement ends, with the routines still
    // running.
    const std::vector<RoutineHandle> shifts = StartShifts(crew, [&](Ref<Bot> bot, int member) {
        return Shift(bot, member, rounds, board, witnesses[static_cast<std::size_t>(member)]);
    });
    if (!crew.RunUntil([&] { return !AnyRunning(shifts); }, kTimeout))
        verdict.faults.emplace_back("The shifts were not over in time.");
    crew.Run(1);

    verdict.rounds = witnesses.front()->resets;
    verdict.quotasMet = witnesses.front()->quotasMet;
    for (int member = 0; member < players; ++member) {
        const Witness& witness = *witnesses[static_cast<std::size_t>(member)];
        const std::string& doing = board->doing[static_cast<std::size_t>(member)];
        if (witness.resets != rounds || witness.quotasMet != 1 || doing != "paid")
            verdict.faults.push_back(
                fmt::format("Player {} saw {} round resets and {} quotas met, and was last {}.", member + 1,
                            witness.resets, witness.quotasMet, doing));
    }
    CheckPaidOnce(crew, witnesses, verdict);
    // What the quota was credited with must equal what lay on the counter: 300 put down and 280
    // delivered is a fault.
    if (board->fetched <= 0 || board->delivered != board->onCounter)
        verdict.faults.push_back(
            fmt::format("{} came back from the level, {} was put on the counter and {} delivered.",
                        board->fetched, board->onCounter, board->delivered));
    return verdict;
}

} // namespace

void ArrangeCrewMember(int member) {
    // One name for each of at most four members; a fifth throws.
    constexpr std::array kNames{"Ingrid", "Bartholomew", "Oona", "Lazlo"};
    PlayerNameValidator::SaveValidName(kNames.at(static_cast<std::size_t>(member)));
    Prefs().SetInt(kTutorialPrefKey, 1);
}

Scenario TogetherScenario() {
    return {.name = "together",
            .about = "From the menu, a room is created and joined from the list, and the crew plays --rounds "
                     "rounds and meets the quota; every peer is paid once, alike",
            .play = Play,
            .arrange = ArrangeCrewMember,
            .startsAtSplash = true,
            .fewestPlayers = 2};
}

} // namespace drennholt
