/*
 * Plays a named scenario with a crew of one to four devices in one process, and reports it as a
 * line of JSON and an exit status. PlayScenario sets up the crew, lets the scenario drive it, then
 * compares what the remaining devices hold before it ends them and counts their errors. Crew makes
 * each device, brings it into the room or to the splash, and steps the network and the devices
 * together. Code that uses World, Prefs or an instance of a manager has to run inside Device::Do,
 * which selects the device meant. Time passes only through Step, so any wait for one device moves
 * the others along as well.
 */
#include "playtest/Scenario.h"

#include "content/Scenes.h"
#include "content/Services.h"
#include "engine/render/Renderer.h"
#include "engine/window/GlContext.h"
#include "game/player/FirstPersonController.h"
#include "game/player/PlayerManager.h"
#include "game/profile/CurrencyManager.h"
#include "game/profile/PlayerNameValidator.h"
#include "game/profile/ProfileKeys.h"
#include "net/session/NetworkRunner.h"
#include "net/transport/UdpAccess.h"
#include "net/voice/VoiceChat.h"
#include "platform/cloud/HttpCloudAccess.h"
#include "platform/preferences/Preferences.h"
#include "playtest/SharedState.h"
#include "playtest/Sweep.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <ranges>
#include <thread>

namespace drennholt {

namespace {

constexpr const char* kRoomName = "Playtest";
// Indexed by member, as kSkins is, so both need an entry for each player. The size also spaces the
// device seeds in MakeDevice.
constexpr std::array kNames{"Ingrid", "Bartholomew", "Oona", "Lazlo"};
constexpr std::array kSkins{"MAIN", "NURSE", "PRIEST", "GIRL"};
/// For a room, and for the lab's scene to come and everyone to land in it.
constexpr double kArrivalSeconds = 60;
/// What the world's line may still hold up, on a real server, where the crew cannot see into it.
constexpr double kWorldLineSeconds = 5;

// Steps the whole crew while it waits, since the answer may depend on the other devices and the
// line. The result is then read inside the device that asked.
ShutdownReason Await(Crew& crew, Device& device, const Operation<ShutdownReason>& operation) {
    if (!crew.RunUntil([&] { return operation.IsDone(); }, kArrivalSeconds))
        throw std::runtime_error("The room did not answer.");
    return device.Do([&] { return operation.Result(); });
}

// Looks at the current device, so it must be called inside Device::Do. The characters are counted
// against the players this runner knows of, not the crew's size: with four known and three spawned
// it is still false.
bool StandsInLab(const NetworkRunner& runner) {
    const FirstPersonController* character = LocalCharacter();
    return character && character->networkedIsGrounded &&
           World().FindAll<FirstPersonController>().size() == runner.Players().size();
}

void Shoot(Crew& crew, const Path& folder, const std::string& scenario) {
    std::filesystem::create_directories(folder);
    // One context and renderer serve all the devices. The context is declared first, so it
    // outlives the renderer.
    const OffscreenContext context;
    Renderer renderer;
    for (std::size_t index = 0; index < crew.members.size(); ++index) {
        const Path file = folder / fmt::format("{}-player-{}.png", scenario, index + 1);
        renderer.Capture(*crew.members[index].device).WritePng(file);
        fmt::print("{}\n", file.string());
    }
}

std::string Json(bool ok, int errors, const Verdict& verdict, double gameSeconds, double wallSeconds,
                 bool peersAgree, const std::string& stateHash) {
    std::string kinds;
    // The separator is left out while the text is empty, so two kinds give one comma between them
    // and none at the ends.
    for (const auto& [kind, hurt] : verdict.kinds)
        kinds += fmt::format(R"({}"{}": {})", kinds.empty() ? "" : ", ", kind, hurt);
    return fmt::format(R"({{"ok": {}, "errors": {}, "rounds": {}, "quotas_met": {}, "game_seconds": {:.2f}, )"
                       R"("wall_seconds": {:.2f}, "peers_agree": {}, "state_hash": "{}"{}}})",
                       ok, errors, verdict.rounds, verdict.quotasMet, gameSeconds, wallSeconds, peersAgree,
                       stateHash, verdict.kinds.empty() ? "" : fmt::format(R"(, "kinds": {{{}}})", kinds));
}

/// A profile that starts empty and is gone at the end, for a scenario that must keep one across a restart.
struct FreshProfile {
    // Only picks a path, with a clock reading in its name to keep runs apart. The folder itself is
    // not made here.
    FreshProfile() {
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        path = std::filesystem::temp_directory_path() / fmt::format("drennholt-playtest-{}", stamp);
    }
    // A copy would remove the same folder a second time, perhaps while the other still needs it.
    FreshProfile(const FreshProfile&) = delete;
    FreshProfile& operator=(const FreshProfile&) = delete;
    ~FreshProfile() {
        std::error_code ignored;
        // The overload with an error code does not throw for a file system error, which matters in
        // a destructor. A folder that was never made is no error either.
        std::filesystem::remove_all(path, ignored);
    }

    Path path;
};

} // namespace

Crew::Crew(const ScenarioSettings& settings) : settings(settings), network(settings.seed) {}

Crew::~Crew() {
    Shutdown();
}

// The first member creates the room and starts the lab's scene before the second is added, as each
// Add waits for the room's answer. The bots come only when everyone has landed, so none acts in a
// half-filled lab.
void Crew::EnterLab() {
    for (int index = 0; index < settings.players; ++index) {
        Add(index);
        if (index == 0)
            members[0].device->Do([] { NetworkRunner::instance()->LoadScene(kGameplaySceneIndex); });
    }
    if (!RunUntil([&] { return AllInLab(); }, kArrivalSeconds))
        throw std::runtime_error("Not everyone reached the lab.");
    for (std::size_t index = 0; index < members.size(); ++index)
        GiveBot(static_cast<int>(index));
}

void Crew::GiveBot(int index) {
    Member& member = members.at(static_cast<std::size_t>(index));
    member.device->Do(
        [&] { member.bot = World().Create("Bot").Add<Bot>(kNames.at(static_cast<std::size_t>(index))); });
}

void Crew::StartAtSplash() {
    for (int index = 0; index < settings.players; ++index) {
        AddDevice(index);
        LoadSplash(index, true);
    }
}

void Crew::Restart(int member, UtcTicks now) {
    Member& restarted = members.at(static_cast<std::size_t>(member));
    restarted.bot = {};
    restarted.device->Shutdown();
    // Counted after the shutdown, so errors logged on the way out are included. With three logged
    // and one taken, two are carried over; the taken count returns to zero because the new device
    // starts a new log.
    errorsOfEnded += restarted.device->log.ErrorCount() - std::exchange(restarted.takenErrors, 0);
    // Frees the profile folder for the new device.
    restarted.device.reset();
    restarted.device = MakeDevice(member, now);
    LoadSplash(member, false);
}

void Crew::LoadSplash(int index, bool arranges) {
    Device& device = *members.at(static_cast<std::size_t>(index)).device;
    device.Do([&] {
        // The lobby's rooms are on the crew's line.
        device.Provide<RelayAccess>(Access(index));
        // A scene load ends the bot with everything else in the scene.
        Scenes().loaded.Connect(this, [this, index](const std::string&) {
            members[static_cast<std::size_t>(index)].bot = World().Create("Bot").Add<Bot>(kNames[index]);
        });
        if (arranges && arrange)
            arrange(index);
        Scenes().Load(0);
    });
}

// With a real server the member gets no line, so its line stays empty. Otherwise the settings are
// converted: 150 milliseconds become 0.15 seconds, and 5 percent a share of 0.05.
std::shared_ptr<RelayAccess> Crew::Access(int index) {
    if (!settings.server.empty())
        return std::make_shared<UdpAccess>(ServerDirectory::Load(settings.server));
    auto line =
        network.AddLine({.delay = settings.latency / 1000, .loss = static_cast<float>(settings.loss / 100)});
    members.at(static_cast<std::size_t>(index)).line = line;
    return line;
}

// Appends, so members must be added in order from 0 for an index to match its place in the vector.
Device& Crew::AddDevice(int index) {
    return *members.emplace_back(Member{.device = MakeDevice(index, settings.now)}).device;
}

std::unique_ptr<Device> Crew::MakeDevice(int index, UtcTicks now) {
    // The seeds of different runs do not overlap while the index stays below four: seed 1 gives
    // the devices 4 to 7, and seed 2 gives 8 to 11.
    auto device = std::make_unique<Device>(DeviceSettings{
        .profileFolder =
            settings.profile.empty() ? Path() : settings.profile / fmt::format("player-{}", index + 1),
        .seed = settings.seed * kNames.size() + static_cast<std::uint64_t>(index),
        .utcNow = now,
        .terminalLevel = LogLevel::Error,
    });
    device->Do([&] {
        if (!settings.cloud.empty())
            device->Provide<CloudAccess>(std::make_shared<HttpCloudAccess>(CloudUrl::Parse(settings.cloud)));
        AddScenes(device->scenes);
    });
    device->clock.followsWallClock = settings.RunsInRealTime();
    // Connected last, because a new member is not in the vector until AddDevice has stored it, and
    // the lookup by index would throw before that.
    device->log.written.Connect(this, [this, index](LogLevel level, std::string_view text) {
        if (level != LogLevel::Error)
            return;
        Member& member = members.at(static_cast<std::size_t>(index));
        // A match is any line that contains the text, and each entry is used up by one line. Two
        // such lines need two entries, or the second counts as an error.
        const auto expected = std::ranges::find_if(member.expectedErrors, [&](const std::string& each) {
            return text.find(each) != std::string_view::npos;
        });
        if (expected == member.expectedErrors.end())
            return;
        member.expectedErrors.erase(expected);
        // The device's log still counts the line, so it is subtracted again in Errors.
        ++member.takenErrors;
        fmt::print(stderr, "{}{}\n", kExpectedErrorMark, text);
    });
    return device;
}

void Crew::Add(int index) {
    AddDevice(index);
    Enter(index, index == 0);
}

void Crew::Enter(int index, bool creates) {
    // A player alone plays as the game does, on a relay of its own, unless the line is what is being tried.
    const bool isAlone =
        settings.players == 1 && settings.latency == 0 && settings.loss == 0 && settings.server.empty();
    Device& device = *members.at(static_cast<std::size_t>(index)).device;
    const Operation<ShutdownReason> entry = device.Do([&] {
        if (!isAlone)
            device.Provide<RelayAccess>(Access(index));
        // Runs on a rejoin as well, which also comes through Enter. It precedes the wiring and the
        // saving of name and skin, so those two win over whatever it set.
        if (arrange)
            arrange(index);
        WireServices(device.scene);
        PlayerNameValidator::SaveValidName(kNames[index]);
        Prefs().SetString(kCurrentSkinPrefKey, kSkins[index]);
        NetworkRunner& runner = NetworkRunner::Create();
        runner.Object().AddChild("VoiceChat").Add<VoiceChat>();
        if (isAlone)
            return runner.StartSinglePlayer(kRoomName);
        return creates ? runner.CreateRoom({.name = kRoomName}) : runner.JoinRoom(kRoomName);
    });
    // Awaited outside the device's Do, as the wait steps every device in turn.
    const ShutdownReason answer = Await(*this, device, entry);
    if (answer != ShutdownReason::Ok)
        throw std::runtime_error(
            fmt::format("{} could not enter the room: {}", kNames[index], EnumName(answer)));
}

bool Crew::AllInLab() {
    return std::ranges::all_of(members, [](const Member& member) {
        return member.device->Do([] { return StandsInLab(*NetworkRunner::instance()); });
    });
}

void Crew::Run(double seconds) {
    // The condition never holds, so the full time is run in whole frames: 0.01 seconds still takes
    // one frame, and zero takes none.
    std::ignore = RunUntil([] { return false; }, seconds);
}

bool Crew::RunUntil(const std::function<bool()>& condition, double timeout) {
    // The condition is tested before the clock, so one that is already true costs no frame, and
    // one that turns true on the last frame still counts as met.
    for (const double end = now + timeout; !condition();) {
        if (now >= end)
            return false;
        Step();
    }
    return true;
}

void Crew::RunUntilDelivered() {
    // A peer reads what arrived in its next frame.
    constexpr int kFramesToRead = 2;
    if (settings.RunsInRealTime()) {
        Run(kWorldLineSeconds);
        return;
    }
    // Up to the relay, and then on from it.
    for (int leg = 0; leg < 2; ++leg) {
        // Asked anew for each leg, since the relay passes messages on only once they have reached
        // it. If the time has already passed, the wait ends at once and only the reading frames
        // run.
        const double due = network.ReliableDue();
        // The extra frame keeps rounding from ending the wait just short of the due time.
        std::ignore = RunUntil([&] { return network.Now() >= due; }, due - network.Now() + kFrame);
        Run(kFramesToRead * kFrame);
    }
}

void Crew::Step() {
    // On virtual time every step is the same length, whatever the machine's speed.
    double seconds = kFrame;
    if (settings.RunsInRealTime()) {
        // Returns at once when the last frame ran over. The step is then as long as the time that
        // really passed: a frame of 50 milliseconds steps the game by 0.05 seconds.
        std::this_thread::sleep_until(lastFrame + std::chrono::duration<double>(kFrame));
        const auto frame = std::chrono::steady_clock::now();
        seconds = std::chrono::duration<double>(frame - lastFrame).count();
        lastFrame = frame;
    }
    now += seconds;
    // The network goes first, so the devices step after the line has moved on to this frame's
    // time.
    network.Step(seconds);
    for (const Member& member : members)
        if (!member.gone)
            member.device->Step(seconds);
}

// The device is neither shut down nor freed: its log still counts in Errors, and Shutdown ends it
// with the rest. Only a member on the crew's own network has a line to cut.
void Crew::Vanish(int index) {
    Member& member = members.at(static_cast<std::size_t>(index));
    member.gone = true;
    member.bot = {};
    if (member.line)
        member.line->isCut = true;
}

void Crew::Quit(int index) {
    Member& member = members.at(static_cast<std::size_t>(index));
    member.gone = true;
    member.bot = {};
    // The ended device is kept, because Errors still reads its log and Rejoin looks at its state.
    member.device->Shutdown();
}

void Crew::Rejoin(int index) {
    Member& member = members.at(static_cast<std::size_t>(index));
    // After Vanish the old device is still up and has to be ended here; after Quit it is already
    // ended.
    if (!member.device->IsShuttingDown())
        member.device->Shutdown();
    errorsOfEnded += member.device->log.ErrorCount() - std::exchange(member.takenErrors, 0);
    member.device.reset();
    member.line.reset();
    // Cleared before Enter, since Step passes over those who are gone: the new device would stand
    // still and the wait for its answer would run out.
    member.gone = false;
    member.device = MakeDevice(index, settings.now);
    Enter(index, false);
    Device& device = *member.device;
    if (!RunUntil([&] { return device.Do([] { return StandsInLab(*NetworkRunner::instance()); }); },
                  kArrivalSeconds))
        throw std::runtime_error(fmt::format("{} came back, and did not reach the lab.", kNames[index]));
    GiveBot(index);
}

// Can be called again, as devices already ending are passed over: PlayScenario calls it before
// counting, and the destructor calls it once more. Going backwards, the room's creator ends last.
void Crew::Shutdown() {
    for (const Member& member : std::views::reverse(members))
        if (!member.device->IsShuttingDown())
            member.device->Shutdown();
}

void Crew::ExpectError(int member, std::string text) {
    members.at(static_cast<std::size_t>(member)).expectedErrors.push_back(std::move(text));
}

// For example, two carried over from ended devices and a current one with four logged and one
// taken give five.
int Crew::Errors() const {
    int errors = errorsOfEnded;
    for (const Member& member : members)
        errors += member.device->log.ErrorCount() - member.takenErrors;
    return errors;
}

const std::vector<Scenario>& Scenarios() {
    // Built on the first call and kept for the rest of the program, so references and iterators
    // into it stay valid.
    static const std::vector<Scenario> scenarios{
        LabScenario(),        IdleScenario(),     CareerScenario(),     TutorialScenario(),
        QuotaScenario(),      StoreScenario(),    FirstStartScenario(), TogetherScenario(),
        HostLeavesScenario(), LateJoinScenario(), EnemiesScenario(),    SoakScenario()};
    return scenarios;
}

int PlayScenario(const std::string& name, const ScenarioSettings& settings) {
    const auto scenario = std::ranges::find(Scenarios(), name, &Scenario::name);
    if (scenario == Scenarios().end())
        throw std::runtime_error(fmt::format("There is no scenario \"{}\".", name));

    const auto start = std::chrono::steady_clock::now();
    // Declared before the crew and so destroyed after it: the devices are gone by the time their
    // folder is removed.
    const FreshProfile ownProfile;
    ScenarioSettings played = settings;
    if (scenario->keepsProfile && played.profile.empty())
        played.profile = ownProfile.path;
    Crew crew(played);
    // Set before the crew starts, because the start is what calls it.
    crew.arrange = scenario->arrange;
    Verdict verdict;
    // A scenario that throws becomes a fault instead of ending the program, so the states are
    // still gathered and the JSON line is still printed.
    try {
        scenario->startsAtSplash ? crew.StartAtSplash() : crew.EnterLab();
        verdict = scenario->play(crew);
    } catch (const std::exception& error) {
        verdict.faults.emplace_back(error.what());
    }

    std::vector<SharedState> states;
    std::vector<std::pair<int, int>> wallets;
    // Read before the shutdown, while each device still has its managers. A device without a
    // CurrencyManager counts as holding nothing, 0 and 0.
    for (const Member& member : crew.members)
        if (!member.gone)
            member.device->Do([&] {
                states.push_back(SharedState::Observe());
                const CurrencyManager* wallet = CurrencyManager::instance();
                wallets.emplace_back(wallet ? wallet->GetSilverCurrency() : 0,
                                     wallet ? wallet->GetGoldCurrency() : 0);
            });
    // Everyone is compared with the first. With no device left to ask this is false, not true, so
    // a run in which all are gone does not pass.
    const bool peersAgree = !states.empty() && std::ranges::all_of(states, [&](const SharedState& state) {
        return state.AgreesWith(states.front());
    });
    // One state stands for all, but every wallet goes in, since each player's money is their own.
    const std::string stateHash = states.empty() ? "" : HashOf(states.front(), wallets);
    if (!settings.shots.empty())
        Shoot(crew, settings.shots, name);

    const double gameSeconds = crew.GameSeconds();
    // Before the count, so that errors logged while the devices end are part of it. The pictures
    // and states above need running devices and must stay ahead of it.
    crew.Shutdown();
    const int errors = crew.Errors();
    const double wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    for (const std::string& fault : verdict.faults)
        fmt::print(stderr, "{}: {}\n", name, fault);
    const bool ok = errors == 0 && peersAgree && verdict.faults.empty();
    fmt::print("{}\n", Json(ok, errors, verdict, gameSeconds, wallSeconds, peersAgree, stateHash));
    return ok ? 0 : 1;
}

} // namespace drennholt
