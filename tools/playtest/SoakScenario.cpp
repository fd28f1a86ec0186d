#include "engine/core/Random.h"
#include "game/items/Inventory.h"
#include "game/items/ItemObject.h"
#include "game/player/FirstPersonController.h"
#include "game/player/PlayerManager.h"
#include "game/player/PlayerMatchStatus.h"
#include "game/player/StatusManager.h"
#include "game/profile/ProfileKeys.h"
#include "game/run/RoundManager.h"
#include "net/session/NetworkRunner.h"
#include "platform/preferences/Preferences.h"
#include "playtest/Attempt.h"
#include "playtest/Census.h"
#include "playtest/EnemyMeetings.h"
#include "playtest/Errands.h"
#include "playtest/Ledger.h"
#include "playtest/Scenario.h"
#include "playtest/SharedState.h"
#include "playtest/Teamwork.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <map>

namespace drennholt {

namespace {

// How long each stretch of a round may take before whoever has not finished counts as stuck.
constexpr double kOpeningSeconds = 60;
/// The run clock, and the way back after it.
constexpr double kExpeditionSeconds = 420;
/// The closing sequence, and the round reset that brings the dead back.
constexpr double kClosingSeconds = 90;
constexpr double kSellingSeconds = 600;
/// Once the dying have died, for the line to carry everything and the dropped to settle.
constexpr double kQuietSeconds = 5;
/// For the others to hear that one who vanished is gone.
constexpr double kGoneSeconds = 30;

/// Between one member's going through the doors and the next's.
constexpr double kStaggerSeconds = 2;
/// Before heading back, as the run clock goes.
constexpr double kHomewardSeconds = 150;
/// How long a bot forages at most, in seconds, drawn from this range.
constexpr int kLeastForage = 20;
constexpr int kMostForage = 120;
/// From entering the level, when a death or a leave may come.
constexpr int kEarliestEvent = 5;
constexpr int kLatestEvent = 100;

// What is drawn, as one in so many.
constexpr int kDeathOdds = 5;
constexpr int kLeaveOdds = 4;
constexpr int kJoinOdds = 2;
constexpr int kDropOdds = 4;
constexpr int kFidgetOdds = 2;
/// Between one press of a restless player's and the next, longer than a crouch takes.
constexpr double kFidgetSeconds = 0.5;
/// The fewest who stay in the room, so that a round is still played together.
constexpr int kFewest = 2;

/// A press that a restless player makes, and whether a second undoes what the first did.
struct Fidget {
    Key key;
    bool twice = false;
};
constexpr std::array kFidgets{
    Fidget{FirstPersonController::kJumpKey},
    Fidget{FirstPersonController::kCrouchKey, true},
    Fidget{Key::F},
    Fidget{Key::G},
    Fidget{Key::MouseLeft},
    Fidget{Key::Digit1},
    Fidget{Key::Digit2},
    Fidget{Key::Digit3},
    Fidget{Key::Digit4},
    Fidget{Key::M, true},
    Fidget{Key::J, true},
    Fidget{Key::T, true},
};

/// One in so many.
bool OneIn(Random& chance, int odds) {
    return chance.Range(0, odds) == 0;
}

/// Both included.
int Between(Random& chance, int least, int most) {
    return chance.Range(least, most + 1);
}

/// Each member's own chance in each round, so that what one draws does not hang on how long another took.
Random ChanceOf(std::uint64_t seed, int member, int round) {
    return Random(seed * 0x9e3779b97f4a7c15 + static_cast<std::uint64_t>(member * 1000 + round));
}

bool InLevel(const ItemObject& item) {
    return !item.itemInLab && !item.inSaleArea;
}

/// Draws from the forager's own chance, which outlives this.
Task<void> Fidgets(Ref<Bot> bot, Random* chance, std::shared_ptr<ErrandProgress> progress) {
    for (int count = Between(*chance, 1, 3); count > 0; --count) {
        const Fidget& fidget =
            kFidgets.at(static_cast<std::size_t>(chance->Range(0, static_cast<int>(kFidgets.size()))));
        co_await bot->Press(fidget.key);
        if (fidget.twice) {
            progress->undo = fidget.key;
            co_await Seconds(kFidgetSeconds);
            co_await bot->Press(fidget.key);
            progress->undo = Key::None;
        }
        // What a press set going, a crouch say, turns away the next press of its key until it is over.
        co_await Seconds(kFidgetSeconds);
    }
}

/// Into the level, takes what it finds for a while, pressing this and that and dropping some of it again;
/// and back to the lab, where it leaves what it carries.
Task<void> Forage(Ref<Bot> bot, int member, Random chance, std::shared_ptr<ErrandProgress> progress) {
    const double forage = Between(chance, kLeastForage, kMostForage);
    // One after the other through the doors, as four at once would stand in each other's way.
    co_await Seconds(member * kStaggerSeconds);
    progress->doing = "going into the level";
    co_await EnterLevel(bot);
    const Inventory& bar = *Inventory::instance();
    const double start = Time().Now();
    progress->doing = "fetching loot";
    while (!bar.IsFull() && Time().Now() - start < forage && RunClockLeft() > kHomewardSeconds) {
        if (!co_await bot->PickUpNearest(InLevel))
            break;
        if (OneIn(chance, kFidgetOdds))
            co_await Fidgets(bot, &chance, progress);
        if (OneIn(chance, kDropOdds))
            co_await bot->Press(Key::Q);
    }
    progress->doing = "going back to the lab";
    co_await ReturnToLab(bot);
    progress->doing = "leaving loot in the lab";
    co_await LeaveLoot(bot, kLeaveSpots.at(static_cast<std::size_t>(member)));
}

struct Cycle {
    int run = 0;
    int days = 0;
    bool gameOver = false;
};

/// Four players, rounds on end, and all that may befall them drawn from the seed; and the books kept.
class Soak {
public:
    explicit Soak(Crew& crew)
        : crew(crew), chance(crew.settings.seed), ledger(crew),
          resident("resident memory", kMemoryWarmUp, 32e6, 0.05) {
        for (std::size_t member = 0; member < crew.members.size(); ++member)
            censuses.push_back(Censuses());
    }

    /// False once the game is over, or nobody is left.
    bool PlayRound(int round);
    Verdict Finish();

private:
    /// Rounds that fill caches and pools before the figures settle. Memory takes longer: every kind of room,
    /// enemy and item meshes, bakes and renders its sounds when it first comes.
    static constexpr int kWarmUp = 1;
    static constexpr int kMemoryWarmUp = 2;

    struct Tables {
        Growth objects{"scene objects", kWarmUp, 16, 0.02};
        Growth components{"components", kWarmUp, 32, 0.02};
        Growth networkObjects{"network objects", kWarmUp, 4, 0.02};
        Growth routines{"routines", kWarmUp, 8, 0.05};
        Growth sounds{"sounds", kWarmUp, 8, 0.10};
        /// A level is left standing, switched off, until the next is built over it; one that stayed as well
        /// would double the figure.
        Growth levelObjects{"objects in the level", kWarmUp, 0, 0.5};
    };
    using Censuses = std::unique_ptr<Tables>;

    std::vector<int> Present() const;
    Member& At(int member) { return crew.members.at(static_cast<std::size_t>(member)); }
    /// The round controller's quota cycle, as the member's peer sees it.
    Cycle CycleOf(int member) {
        return At(member).device->Do([] {
            const RoundManager& round = RoundState();
            return Cycle{round.currentRun, round.daysToQuota, round.gameOver};
        });
    }
    /// Starts the errand on the member's device.
    template <class Errand>
    void Start(int member, const std::shared_ptr<ErrandProgress>& progress, Errand errand) {
        At(member).device->Do([&] {
            running[member] = {At(member).bot->StartRoutine(Attempt(errand(At(member).bot), progress)),
                               progress};
        });
    }
    void Stop(int member);

    void Joins(int round);
    /// Until every peer of those present has heard that the others left, for at most `kGoneSeconds`. One who
    /// vanished stays in the room, where each peer last heard them, until the room has given up on them.
    bool AwaitPartings();
    /// After a round reset, which brings the dead back to the lab's floor that their ways do not know.
    void SurveyAll() {
        for (const int member : Present())
            At(member).device->Do([&] { At(member).bot->Survey(); });
    }
    /// Quiet, then the books and what the peers see.
    void Quiet();
    void CheckAgreement(int round, std::string_view when);
    void Count(int round);
    /// Runs each member's errand until all are over, and reports who is stuck.
    void Await(int round, const std::map<int, std::shared_ptr<ErrandProgress>>& errands, double timeout,
               const std::function<void(double)>& meanwhile = {});
    bool Expedition(int round);
    void Die(int member);
    void Leave(int round, int member, bool vanishes);
    void Finding(std::string text) { findings.push_back(std::move(text)); }

    Crew& crew;
    Random chance;
    Ledger ledger;
    Growth resident;
    std::vector<Censuses> censuses;
    /// Each member's errand, and how it goes.
    std::map<int, std::pair<RoutineHandle, std::shared_ptr<ErrandProgress>>> running;
    std::vector<std::string> findings;
    int roundsPlayed = 0;
    int quotasMet = 0;
};

std::vector<int> Soak::Present() const {
    std::vector<int> present;
    for (std::size_t member = 0; member < crew.members.size(); ++member)
        if (!crew.members[member].gone)
            present.push_back(static_cast<int>(member));
    return present;
}

void Soak::Joins(int round) {
    for (const int member : std::vector<int>{0, 1, 2, 3}) {
        if (member >= static_cast<int>(crew.members.size()) || !At(member).gone || !OneIn(chance, kJoinOdds))
            continue;
        // The room frees the seat of one who vanished only once it has heard nothing from them for a while.
        if (!AwaitPartings()) {
            Finding(fmt::format("round {}: the others still see player {} in the room, {} s after they left",
                                round, member + 1, kGoneSeconds));
            continue;
        }
        try {
            crew.Rejoin(member);
            censuses.at(static_cast<std::size_t>(member)) = std::make_unique<Tables>();
            fmt::print("round {}: player {} joins again\n", round, member + 1);
        } catch (const std::exception& error) {
            Finding(
                fmt::format("round {}: player {} could not join again: {}", round, member + 1, error.what()));
        }
    }
}

void Soak::Quiet() {
    // Whoever is dying dies on their own peer first, and only then does the line carry the death to the
    // others: the quiet begins once nobody is dying.
    const auto nobodyDying = [&] {
        return std::ranges::none_of(Present(), [&](int member) {
            return At(member).device->Do([] {
                const FirstPersonController* character = LocalCharacter();
                return character && character->matchStatus->inbetweenDeath.Get();
            });
        });
    };
    crew.RunUntil(nobodyDying, StatusManager::kDyingSeconds + kQuietSeconds);
    crew.Run(kQuietSeconds);
}

bool Soak::AwaitPartings() {
    const std::vector<int> present = Present();
    const auto seesOnlyThePresent = [&] {
        return std::ranges::all_of(present, [&](int each) {
            return At(each).device->Do([] { return NetworkRunner::instance()->Players().size(); }) ==
                   present.size();
        });
    };
    return crew.RunUntil(seesOnlyThePresent, kGoneSeconds);
}

void Soak::CheckAgreement(int round, std::string_view when) {
    const std::vector<int> present = Present();
    std::vector<SharedState> states;
    for (const int member : present)
        states.push_back(At(member).device->Do([] { return SharedState::Observe(); }));
    for (std::size_t index = 1; index < states.size(); ++index)
        if (const std::string difference = states[index].DifferenceFrom(states.front()); !difference.empty())
            Finding(fmt::format("round {}, {}: player {}'s peer and player {}'s differ: {}", round, when,
                                present[index] + 1, present.front() + 1, difference));
}

void Soak::Count(int round) {
    std::vector<std::string> lines;
    for (const int member : Present()) {
        Censuses& tables = censuses.at(static_cast<std::size_t>(member));
        if (!tables)
            tables = std::make_unique<Tables>();
        const Census census = At(member).device->Do([] { return Census::Take(); });
        tables->objects.Count(round, static_cast<double>(census.objects));
        tables->components.Count(round, static_cast<double>(census.components));
        tables->networkObjects.Count(round, static_cast<double>(census.networkObjects));
        tables->routines.Count(round, static_cast<double>(census.routines));
        tables->sounds.Count(round, static_cast<double>(census.sounds));
        tables->levelObjects.Count(round, static_cast<double>(census.levelObjects));
        lines.push_back(fmt::format("player {}: {}", member + 1, census.Describe()));
    }
    const std::size_t bytes = ResidentBytes();
    resident.Count(round, static_cast<double>(bytes));
    fmt::print("round {} census: {}; resident {:.1f} MiB\n", round, fmt::join(lines, "; "),
               static_cast<double>(bytes) / (1 << 20));
}

void Soak::Await(int round, const std::map<int, std::shared_ptr<ErrandProgress>>& errands, double timeout,
                 const std::function<void(double)>& meanwhile) {
    const double start = crew.GameSeconds();
    const auto allOver = [&] {
        return std::ranges::all_of(
            errands, [&](const auto& errand) { return errand.second->Over() || At(errand.first).gone; });
    };
    while (!allOver() && crew.GameSeconds() - start < timeout) {
        crew.Run(Crew::kFrame);
        if (meanwhile)
            meanwhile(crew.GameSeconds() - start);
    }
    for (const auto& [member, progress] : errands) {
        if (At(member).gone || progress->done)
            continue;
        if (!progress->gaveUp.empty())
            Finding(fmt::format("round {}: player {} gave up {}: {}", round, member + 1, progress->doing,
                                progress->gaveUp));
        else
            Finding(fmt::format("round {}: player {} was still {} after {:.0f} s", round, member + 1,
                                progress->doing, timeout));
    }
    for (const int member : Present())
        Stop(member);
}

void Soak::Stop(int member) {
    const auto handle = running.find(member);
    if (handle == running.end())
        return;
    if (!At(member).gone)
        At(member).device->Do([&] {
            const auto& [routine, progress] = handle->second;
            Halt(*At(member).bot, routine, *progress);
        });
    running.erase(handle);
}

void Soak::Die(int member) {
    Stop(member);
    At(member).device->Do([&] {
        if (FirstPersonController* character = LocalCharacter(); character && Alive(*character))
            character->statusManager->ApplyDamage(character->statusManager->MaxHealth * 10);
    });
}

void Soak::Leave(int round, int member, bool vanishes) {
    fmt::print("round {}: player {} {}\n", round, member + 1, vanishes ? "vanishes" : "quits");
    ledger.CarriedAway(member, vanishes);
    Stop(member);
    vanishes ? crew.Vanish(member) : crew.Quit(member);
}

bool Soak::Expedition(int round) {
    const std::vector<int> present = Present();
    std::map<int, std::shared_ptr<ErrandProgress>> errands;
    // What befalls whom, and when; drawn before anyone moves.
    std::map<int, double> deaths;
    for (const int member : present)
        if (OneIn(chance, kDeathOdds))
            deaths[member] = Between(chance, kEarliestEvent, kLatestEvent);
    int leaver = -1;
    double leaveAt = 0;
    bool vanishes = false;
    if (static_cast<int>(present.size()) > kFewest && OneIn(chance, kLeaveOdds)) {
        leaver = present.at(static_cast<std::size_t>(chance.Range(0, static_cast<int>(present.size()))));
        leaveAt = Between(chance, kEarliestEvent, kLatestEvent);
        vanishes = OneIn(chance, 2);
    }
    for (const int member : present) {
        const auto progress = errands[member] = std::make_shared<ErrandProgress>();
        const Random own = ChanceOf(crew.settings.seed, member, round);
        Start(member, progress, [&](Ref<Bot> bot) { return Forage(bot, member, own, progress); });
    }
    const auto meanwhile = [&](double seconds) {
        for (auto death = deaths.begin(); death != deaths.end();) {
            const int member = death->first;
            if (At(member).gone) {
                death = deaths.erase(death);
                continue;
            }
            const bool inLevel = At(member).device->Do(
                [] { return LocalCharacter() && LocalCharacter()->playerInLevel.Get(); });
            if (seconds < death->second || !inLevel) {
                ++death;
                continue;
            }
            fmt::print("round {}: player {} dies\n", round, member + 1);
            Die(member);
            errands[member]->done = true;
            death = deaths.erase(death);
        }
        // Whoever an enemy killed has nothing more to do this round.
        for (const int member : present)
            if (!At(member).gone && !errands[member]->Over() && At(member).device->Do(Fallen)) {
                fmt::print("round {}: player {} was killed {}\n", round, member + 1, errands[member]->doing);
                Stop(member);
                errands[member]->done = true;
            }
        if (leaver >= 0 && seconds >= leaveAt) {
            Leave(round, leaver, vanishes);
            leaver = -1;
        }
    };
    Await(round, errands, kExpeditionSeconds, meanwhile);
    return !Present().empty();
}

bool Soak::PlayRound(int round) {
    Joins(round);
    Quiet();
    SurveyAll();
    CheckAgreement(round, "in the lab before the portal opens");
    ledger.Look();

    const int leader = Present().front();
    const auto lever = std::make_shared<ErrandProgress>();
    lever->doing = "pulling the lever";
    Start(leader, lever, [](Ref<Bot> bot) { return PullLever(bot); });
    Await(round, {{leader, lever}}, kOpeningSeconds);
    if (!lever->done)
        return false;
    Quiet();
    ledger.Check(round, Stretch::LevelBuilt, findings);
    CheckAgreement(round, "once the level stood");

    if (!Expedition(round))
        return false;
    if (!AwaitPartings())
        Finding(fmt::format("round {}: {} s after the expedition, the others still see a player who left",
                            round, kGoneSeconds));
    Quiet();
    ledger.Check(round, Stretch::Expedition, findings);
    CheckAgreement(round, "once everyone was back");

    // Whoever is first of the living shuts the portal; when nobody lives, the round ends by itself.
    const std::vector<int> present = Present();
    const auto living = std::ranges::find_if(present, [&](int member) {
        return At(member).device->Do([] { return LocalCharacter() && Alive(*LocalCharacter()); });
    });
    if (living != present.end()) {
        const auto closing = std::make_shared<ErrandProgress>();
        closing->doing = "pulling the lever";
        Start(*living, closing, [](Ref<Bot> bot) { return PullLever(bot); });
        Await(round, {{*living, closing}}, kOpeningSeconds);
    }
    const auto shut = [&] { return At(present.front()).device->Do([] { return PortalStill(false); }); };
    if (!crew.RunUntil(shut, kClosingSeconds)) {
        Finding(fmt::format("round {}: the portal did not shut in {:.0f} s", round, kClosingSeconds));
        return false;
    }
    Quiet();
    ledger.Check(round, Stretch::Closing, findings);
    CheckAgreement(round, "once the portal had shut");
    Count(round);
    ++roundsPlayed;

    const Cycle cycle = CycleOf(Present().front());
    if (cycle.gameOver)
        return false;
    if (cycle.days == 0) {
        SurveyAll();
        auto board = std::make_shared<Crewboard>(static_cast<int>(crew.members.size()));
        std::map<int, std::shared_ptr<ErrandProgress>> errands;
        for (std::size_t member = 0; member < crew.members.size(); ++member)
            board->present[member] = !crew.members[member].gone;
        for (const int member : Present()) {
            const auto progress = errands[member] = std::make_shared<ErrandProgress>();
            progress->doing = "selling";
            Start(member, progress, [&](Ref<Bot> bot) { return SellTogether(bot, member, 1, board); });
        }
        Await(round, errands, kSellingSeconds);
        Quiet();
        const int sold = ledger.Check(round, Stretch::Selling, findings);
        CheckAgreement(round, "after the sale");
        const Cycle next = CycleOf(Present().front());
        const bool met = next.run > cycle.run;
        fmt::print("round {}: sold for {}; the quota of cycle {} was {}\n", round, sold, cycle.run,
                   met             ? "met"
                   : next.gameOver ? "missed"
                                   : "not resolved");
        if (!met)
            return false;
        ++quotasMet;
    }
    return true;
}

Verdict Soak::Finish() {
    for (std::size_t member = 0; member < censuses.size(); ++member)
        if (const Censuses& tables = censuses[member])
            for (const Growth* growth : {&tables->objects, &tables->components, &tables->networkObjects,
                                         &tables->routines, &tables->sounds, &tables->levelObjects})
                if (const std::string fault = growth->Fault(); !fault.empty())
                    Finding(fmt::format("player {}'s {}", member + 1, fault));
    if (const std::string fault = resident.Fault(); !fault.empty() && ResidentMemoryTellsOfLeaks())
        Finding(fault);
    Verdict verdict{.rounds = roundsPlayed, .quotasMet = quotasMet};
    for (const std::string& finding : findings)
        verdict.faults.push_back(fmt::format("seed {}, {}", crew.settings.seed, finding));
    return verdict;
}

Verdict Play(Crew& crew) {
    Soak soak(crew);
    for (int round = 1; round <= crew.settings.rounds && soak.PlayRound(round); ++round) {
    }
    return soak.Finish();
}

} // namespace

Scenario SoakScenario() {
    return {"soak",
            "Four bots play rounds on end, with presses, drops, deaths, leaves and joins drawn from the "
            "seed; every "
            "item and coin is accounted for, the peers agree, and nothing piles up from round to round",
            Play, [](int) { Prefs().SetInt(kTutorialPrefKey, 1); }};
}

} // namespace drennholt
