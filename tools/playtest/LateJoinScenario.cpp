/*
 * Plays a crew of which the last member comes late. The others run Shift and play the first round,
 * while LateShift watches the room from the lobby, tries to enter, and joins once they are back.
 * Both wait on the shared Lateness: the late player sets arrived, Play then compares the labs and
 * sets compared, and only then does the second round begin. At the end Play checks the refusal,
 * what each witness counted and that each player was paid.
 */
#include "engine/ui/Label.h"
#include "game/run/RoundManager.h"
#include "platform/localisation/Localisation.h"
#include "playtest/Gathering.h"
#include "playtest/Scenario.h"
#include "playtest/SharedState.h"
#include "playtest/Teamwork.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace drennholt {

namespace {

constexpr double kTimeout = 2400;
constexpr std::string_view kRefusal = "Room is in-game. Please choose another room.";
/// For the list to show a change of the room, and the toast to come.
constexpr double kListSeconds = 10;

/// What the late player saw of the room from the lobby, and the moment that the others wait for.
struct Lateness {
    // Set once the list has shown the room as in game, before the first tap on it.
    bool sawInGame = false;
    // True only if the refusal was shown and the player stayed outside the room.
    bool refused = false;
    // Set last in the joining steps, because Play starts its comparison on it.
    bool arrived = false;
    /// Once the lab has been compared, the second round can begin.
    bool compared = false;
};

/// What a player reads in the lab: the quota, the days and the run money.
std::vector<std::string> LabFigures() {
    const RoundManager& round = RoundState();
    // A missing widget or label gives an empty text, so the result has three entries in a fixed
    // order on each device and can be compared as a whole.
    const auto text = [](const auto& widget) {
        const Label* label = widget ? widget->Object().template Get<Label>() : nullptr;
        return label ? label->Text() : std::string();
    };
    return {text(round.quotaText), text(round.deadlineText), text(round.currencyUI)};
}

// Bot, board, witness and flags are passed by value, so the routine holds its own share of them
// for as long as it is suspended.
Routine Shift(Ref<Bot> bot, int member, std::shared_ptr<Crewboard> board, std::shared_ptr<Witness> witness,
              std::shared_ptr<Lateness> late) {
    co_await Gather(bot, member, board);
    Watch(*bot, witness);
    co_await Expedition(bot, member, 1, board, witness);
    board->doing[static_cast<std::size_t>(member)] = "waiting for the late player";
    // Holds the second round back until the labs have been compared; otherwise play would change
    // the values during the comparison.
    co_await AwaitThat(bot, [late] { return late->compared; }, "the late player", kRoundSeconds);
    co_await Expedition(bot, member, 2, board, witness);
    co_await SellOnLastDay(bot, member, 1, board);
    board->doing[static_cast<std::size_t>(member)] = "waiting for the quota";
    // A second cycle means that the first one's quota was met.
    co_await AwaitThat(bot, [] { return RoundState().currentRun == 2; }, "the quota to be met");
    board->doing[static_cast<std::size_t>(member)] = "paid";
}

Routine LateShift(Ref<Bot> bot, int member, std::shared_ptr<Crewboard> board,
                  std::shared_ptr<Witness> witness, std::shared_ptr<Lateness> late) {
    // The reference is used across waits. The routine's own share of the board keeps it valid, as
    // long as the entries of doing are not moved.
    std::string& doing = board->doing[static_cast<std::size_t>(member)];
    doing = "opening the lobby";
    co_await OpenLobby(bot);
    doing = "watching the list during the first round";
    // Needs both the crew's word that a round is open and the list's own text, so the tap comes
    // while the room ought to refuse.
    co_await AwaitThat(
        bot, [&] { return board->openRound >= 1 && RoomRowStatus() == Translate("In Game"); },
        "the room to show as in game", kRoundSeconds);
    late->sawInGame = true;
    co_await TapRoomRow(bot);
    // Entering the room ends the wait as well as the refusal does, so a wrong admission is
    // recorded below and not taken for a timeout.
    co_await AwaitThat(
        bot, [] { return MenuToast() == kRefusal || InRoom(); }, "an answer from the room", kListSeconds);
    late->refused = MenuToast() == kRefusal && !InRoom();

    doing = "waiting for the round to end";
    // The list has to say that the room is open in addition to the others being back, since the
    // tap acts on the list's row.
    co_await AwaitThat(
        bot, [&] { return board->AllBackFrom(1) && RoomRowStatus() == Translate("Open"); },
        "the room to open between rounds", kRoundSeconds);
    doing = "joining between rounds";
    co_await TapRoomRow(bot);
    co_await ArriveInLab(bot);
    // Watching begins after the first round, so this witness is expected to count one reset where
    // the others count two.
    Watch(*bot, witness);
    board->present[static_cast<std::size_t>(member)] = true;
    // Entered as back from round 1, which the player never played, so that the board shows them
    // level with the rest before round 2.
    board->backIn[static_cast<std::size_t>(member)] = 1;
    late->arrived = true;
    co_await AwaitThat(bot, [late] { return late->compared; }, "the lab to be compared");
    co_await Expedition(bot, member, 2, board, witness);
    co_await SellOnLastDay(bot, member, 1, board);
    doing = "waiting for the quota";
    co_await AwaitThat(bot, [] { return RoundState().currentRun == 2; }, "the quota to be met");
    doing = "paid";
}

/// Everyone, the late player too, sees the same shared values, items and lab texts.
void CompareLabs(Crew& crew, Verdict& verdict) {
    // Both lists are filled in the order of the crew, so one index means the same player in each.
    std::vector<SharedState> states;
    std::vector<std::vector<std::string>> figures;
    for (const Member& member : crew.members)
        member.device->Do([&] {
            states.push_back(SharedState::Observe());
            figures.push_back(LabFigures());
        });
    // The first member's lab is the measure for the others, so the loop starts at the second.
    for (std::size_t index = 1; index < states.size(); ++index) {
        if (const std::string difference = states[index].DifferenceFrom(states.front()); !difference.empty())
            verdict.faults.push_back(
                fmt::format("Player {} does not see the lab as the first does: {}.", index + 1, difference));
        if (figures[index] != figures.front())
            verdict.faults.push_back(fmt::format("Player {} reads \"{}\" in the lab, and the first \"{}\".",
                                                 index + 1, fmt::join(figures[index], " | "),
                                                 fmt::join(figures.front(), " | ")));
    }
}

Verdict Play(Crew& crew) {
    const int players = static_cast<int>(crew.members.size());
    Verdict verdict;
    if (players < 3) {
        verdict.faults.emplace_back("Two have to start the game for a third to join it.");
        return verdict;
    }
    // With three players this is member 2; members 0 and 1 play the first round.
    const int lateOne = players - 1;
    const auto board = std::make_shared<Crewboard>(players);
    // Until LateShift sets this again on arrival, the board does not count the late player as
    // present.
    board->present[static_cast<std::size_t>(lateOne)] = false;
    const auto late = std::make_shared<Lateness>();
    // The refusal is part of the scenario, so it is announced as expected on the late player's
    // device before anything starts.
    crew.ExpectError(lateOne, std::string(kRefusal));
    std::vector<std::shared_ptr<Witness>> witnesses;
    for (int member = 0; member < players; ++member)
        witnesses.push_back(std::make_shared<Witness>());
    // Each routine gets the witness with its own member's index, which the checks at the end rely
    // on.
    const std::vector<RoutineHandle> shifts = StartShifts(crew, [&](Ref<Bot> bot, int member) {
        const auto& witness = witnesses[static_cast<std::size_t>(member)];
        return member == lateOne ? LateShift(bot, member, board, witness, late)
                                 : Shift(bot, member, board, witness, late);
    });
    // Also ends when no routine runs any more, so that a failed run does not use up the whole
    // timeout.
    if (!crew.RunUntil([&] { return late->arrived || !AnyRunning(shifts); }, kTimeout))
        verdict.faults.emplace_back("The late player did not arrive in time.");
    if (late->arrived) {
        // Time and delivery come first, so that values still on their way are not taken for
        // differences.
        crew.Run(3);
        crew.RunUntilDelivered();
        CompareLabs(crew, verdict);
    }
    // Set even if the late player never arrived, because the other players wait for it before
    // their second round.
    late->compared = true;
    if (!crew.RunUntil([&] { return !AnyRunning(shifts); }, kTimeout))
        verdict.faults.emplace_back("The shifts were not over in time.");
    crew.Run(1);

    if (!late->sawInGame)
        verdict.faults.emplace_back("The room did not show as in game during the first round.");
    if (!late->refused)
        verdict.faults.emplace_back("The room in a round did not refuse the late player.");
    // The first member is never the late one, so this witness has watched both rounds.
    verdict.rounds = witnesses.front()->resets;
    verdict.quotasMet = witnesses.front()->quotasMet;
    for (int member = 0; member < players; ++member) {
        const Witness& witness = *witnesses[static_cast<std::size_t>(member)];
        const std::string& doing = board->doing[static_cast<std::size_t>(member)];
        // With three players the expected resets are 2, 2 and 1, while one quota met and a last
        // state of paid are asked of everyone.
        const int rounds = member == lateOne ? 1 : 2;
        if (witness.resets != rounds || witness.quotasMet != 1 || doing != "paid")
            verdict.faults.push_back(
                fmt::format("Player {} saw {} round resets and {} quotas met, and was last {}.", member + 1,
                            witness.resets, witness.quotasMet, doing));
    }
    CheckPaidOnce(crew, witnesses, verdict);
    return verdict;
}

} // namespace

Scenario LateJoinScenario() {
    return {.name = "late-join",
            .about =
                "A player waits in the lobby, is refused during a round, joins from the list between rounds, "
                "finds the same lab and plays on",
            .play = Play,
            .arrange = ArrangeCrewMember,
            .startsAtSplash = true,
            .fewestPlayers = 3};
}

} // namespace drennholt
