#pragma once

#include "engine/core/Files.h"
#include "engine/core/Utc.h"
#include "engine/scene/Device.h"
#include "net/transport/MemoryNetwork.h"
#include "playtest/Bot.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace drennholt {

struct ScenarioSettings {
    std::uint64_t seed = 1;
    int players = 1;
    /// A contract level id.
    std::string level = "level_0";
    int rounds = 1;
    /// Each device keeps its profile in a folder of its own below this one; empty for devices that keep
    /// nothing.
    Path profile;
    UtcTicks now = ToTicks({2026, 1, 5, 12});
    /// Each way, in milliseconds.
    double latency = 0;
    /// Of the messages each way, in percent.
    double loss = 0;
    /// Where a picture of each player's view is written at the end; empty for none.
    Path shots;
    /// "HOST:PORT" of a real server, which every region's rooms are on; empty for the crew's own line on
    /// virtual time. With one, the devices run in real time, and the line's latency and loss are the world's.
    std::string server;
    /// "https://HOST[:PORT]" of a real cloud server, which keeps a copy of each device's profile; empty for
    /// none. With one, too, the devices run in real time.
    std::string cloud;

    bool RunsInRealTime() const { return !server.empty() || !cloud.empty(); }
};

/// One player of a scenario: a device, and once it stands in the lab, the bot that plays it.
struct Member {
    std::unique_ptr<Device> device;
    Ref<Bot> bot;
    /// Its line on the crew's own network; none on a real server, or for a player alone.
    std::shared_ptr<MemoryNetwork::Line> line;
    /// Vanished: no longer stepped, and left out of what the peers must agree on.
    bool gone = false;
    /// Error lines that the scenario brings about on purpose, each taken once, and those taken.
    std::vector<std::string> expectedErrors;
    int takenErrors = 0;
};

/// The devices of a scenario, side by side in one process on an in-memory line, on virtual time.
class Crew : public Referable {
public:
    static constexpr double kFrame = 1.0 / 60;

    explicit Crew(const ScenarioSettings& settings);
    ~Crew();

    /// Runs on each new device before its scenes are wired: the place to arrange its profile.
    std::function<void(int member)> arrange;

    /// On return everyone stands in the lab, knows of everyone, and has a bot. Throws if that takes too long.
    void EnterLab();
    /// Starts every device at the splash, as the game starts. Each has a bot in every scene that it loads.
    void StartAtSplash();
    /// Ends the member's device and starts a new one at the splash on the same profile, as a player who
    /// quits and comes back does, with its calendar at `now`. It is not arranged again, and has a bot in
    /// every scene that it loads. A crew without profile folders comes back to nothing.
    void Restart(int member, UtcTicks now);

    /// The member's device stops dead, as a phone does that loses its signal or its battery: it sends
    /// nothing more, says no goodbye, and is stepped no more. The others hear of it only from the server.
    void Vanish(int member);
    /// The member's device quits the room as a player who leaves does, saying goodbye, and ends.
    void Quit(int member);
    /// A member who vanished or quit comes back on a new device of no profile, which joins the room by its
    /// name and stands in the lab with a bot on return. Throws if the room refuses it or that takes too long.
    void Rejoin(int member);

    /// Steps the line and every device that is still there; on a real server, as the wall clock goes.
    void Run(double seconds);
    /// False when the time runs out first.
    bool RunUntil(const std::function<bool()>& condition, double timeout);
    /// Runs until the line has brought every peer what was sent reliably so far, through the relay: on a
    /// poor line, a message that is lost again and again holds up those behind it for seconds.
    void RunUntilDelivered();

    /// Ends every device, the last first. Nothing runs after it.
    void Shutdown();

    /// An error line of the member's device that contains the text, which the scenario brings about on
    /// purpose (such as a refusal that the menu's toast shows), is taken once and not counted.
    void ExpectError(int member, std::string text);
    /// The error lines of all devices, those that a restart ended included.
    int Errors() const;
    double GameSeconds() const { return now; }

    const ScenarioSettings settings;
    MemoryNetwork network;
    std::vector<Member> members;

private:
    void Add(int index);
    /// Into the crew's room, which the first creates, or a room of its own for a player alone; waits for the
    /// answer.
    void Enter(int index, bool creates);
    /// Once it stands in the lab, the member gets a bot.
    void GiveBot(int index);
    /// A device of its own profile, with the game's scenes, and none loaded.
    Device& AddDevice(int index);
    std::unique_ptr<Device> MakeDevice(int index, UtcTicks now);
    void LoadSplash(int index, bool arranges);
    /// The device's way to the rooms: a line of the crew's network, as the settings would have it, or the
    /// real server.
    std::shared_ptr<RelayAccess> Access(int index);
    /// One frame for everyone, of `kFrame` on virtual time or of the wall clock's time since the last.
    void Step();

    /// Those of the devices that a restart ended.
    int errorsOfEnded = 0;
    bool AllInLab();
    double now = 0;
    std::chrono::steady_clock::time_point lastFrame = std::chrono::steady_clock::now();
};

/// What a scenario's own checks found, beyond what the devices logged.
struct Verdict {
    int rounds = 0;
    int quotasMet = 0;
    std::vector<std::string> faults;
    /// Of the enemies met, by class, whether each hurt a player; the line has it unless it is empty.
    std::vector<std::pair<std::string, bool>> kinds;
};

struct Scenario {
    std::string name;
    std::string about;
    /// Once everyone stands in the lab with a bot: starts the bots' routines, runs the crew and checks.
    std::function<Verdict(Crew&)> play;
    /// Becomes the crew's `arrange`: a finished tutorial, say, or money for a paid level.
    std::function<void(int member)> arrange = {};
    /// Begins at the splash, on the profile as it stands, rather than in the lab.
    bool startsAtSplash = false;
    /// Needs a profile that lasts across a restart: without --profile it gets a fresh one of its own.
    bool keepsProfile = false;
    /// The crews that it is written for; --players outside them is refused before anything is played.
    int fewestPlayers = 1;
    int mostPlayers = 4;
};

const std::vector<Scenario>& Scenarios();

// The scenarios, a file each.

/// Every bot goes from its spawn to the lab computer, scans, takes an item from the bench and leaves it in
/// the sales room.
Scenario LabScenario();
/// A shift and a visit to the desk: contracts, tokens, a level put off and a promotion stamped.
Scenario CareerScenario();

/// From the menu, a rung of the daily ladder, a bundle of silver, a skin and an upgrade, all seen in the
/// game after.
Scenario StoreScenario();
/// A fresh profile from the splash through the name, the tutorial and back, then a restart.
Scenario FirstStartScenario();

/// Waits ten seconds on the first screen after the splash, and quits.
Scenario IdleScenario();

/// A new player, alone, goes through the first-run tutorial's eight steps.
Scenario TutorialScenario();
/// The crew fetches loot in a round (or in each of `--rounds`), sells it on the last day and meets the quota;
/// then misses the next one, and everyone sees the smoke and the rewards panel.
Scenario QuotaScenario();
/// Each kind of enemy in turn meets a player of the crew in the level, does what it is known for and hurts
/// them; those that can be killed die to the bat. It takes several rounds, each ended in time by the lever or
/// by a kind that kills.
Scenario EnemiesScenario();

/// From the menu, one player creates a room, the others join it from the list, and they play `--rounds`
/// rounds and meet the quota; every peer is paid once, alike.
Scenario TogetherScenario();
/// The room's first player vanishes at a moment drawn from the seed, from the room to the round's closing,
/// and the others finish that round and play the next.
Scenario HostLeavesScenario();
/// The last player waits in the lobby, where the room in a round shows as in game and refuses them; between
/// rounds they join it from the list, find the lab as the others have it, and play on.
Scenario LateJoinScenario();

/// Four players play `--rounds` rounds in a level with enemies, and the seed draws what each does there:
/// the presses, the drops, the deaths, the leaves and the joins. Every item and coin is accounted for, the
/// peers agree whenever the line is quiet, nobody is stuck, and the scene's tables and the memory do not
/// climb from round to round.
Scenario SoakScenario();

/// Plays it and prints one JSON line with what came of it. Gives the exit status.
int PlayScenario(const std::string& name, const ScenarioSettings& settings);

} // namespace drennholt
