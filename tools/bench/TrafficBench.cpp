#include "bench/TrafficBench.h"

#include "content/Scenes.h"
#include "content/Services.h"
#include "engine/core/Log.h"
#include "engine/core/Utc.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/Navigation.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/MineAI.h"
#include "game/player/FirstPersonController.h"
#include "game/player/PlayerManager.h"
#include "game/profile/PlayerNameValidator.h"
#include "game/profile/ProfileKeys.h"
#include "game/run/RoundManager.h"
#include "game/run/SpawnManager.h"
#include "net/session/NetworkRunner.h"
#include "net/session/NetworkTemplates.h"
#include "net/transport/RelayServer.h"
#include "net/transport/UdpAccess.h"
#include "net/voice/VoiceChat.h"
#include "platform/preferences/Preferences.h"
#include "playtest/Errands.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <ranges>
#include <thread>

namespace drennholt {

namespace {

constexpr int kPlayers = 4;
constexpr int kEnemies = 12;
/// Walkers and hunters: what keeps a level's objects moving.
constexpr RoomLevel kLevel = RoomLevel::Level8;
constexpr double kFrame = 1.0 / 60;
/// For the room, the lab, the portal and the level, each.
constexpr double kPatience = 90;
/// So that the players are spread through the level when the counting starts.
constexpr double kSettleSeconds = 15;
constexpr std::array kNames{"Ingrid", "Bartholomew", "Oona", "Lazlo"};
constexpr std::array kSkins{"MAIN", "NURSE", "PRIEST", "GIRL"};

/// Passes a link through, and keeps what it has carried where the bench can read it after the link is gone.
class CountedLink final : public RelayLink {
public:
    CountedLink(std::unique_ptr<RelayLink> link, std::shared_ptr<LinkTraffic> total)
        : link(std::move(link)), total(std::move(total)) {}

    void Send(protocol::Delivery delivery, ByteView message) override { link->Send(delivery, message); }
    void Flush() override { link->Flush(); }
    std::vector<Bytes> Receive() override {
        *total = link->Carried();
        return link->Receive();
    }
    void Close() override { link->Close(); }
    std::optional<ShutdownReason> Ended() const override { return link->Ended(); }
    LinkTraffic Carried() const override { return link->Carried(); }

private:
    std::unique_ptr<RelayLink> link;
    std::shared_ptr<LinkTraffic> total;
};

class CountedAccess final : public RelayAccess {
public:
    explicit CountedAccess(std::uint16_t port)
        : access(ServerDirectory{.fallback = {.host = "127.0.0.1", .port = port}}) {}

    std::unique_ptr<RelayLink> Connect(const std::string& region) override {
        return std::make_unique<CountedLink>(access.Connect(region), total);
    }
    std::string DefaultRegion() const override { return access.DefaultRegion(); }

    /// Of the newest link.
    std::shared_ptr<LinkTraffic> total = std::make_shared<LinkTraffic>();

private:
    UdpAccess access;
};

struct Player {
    std::unique_ptr<Device> device;
    std::shared_ptr<CountedAccess> access;
};

/// The players, stepped together at sixty frames a second of the wall clock, as far as the processor keeps
/// up.
class Party {
public:
    explicit Party(std::uint16_t port, std::uint64_t seed) {
        for (int index = 0; index < kPlayers; ++index) {
            auto& [device, access] =
                players.emplace_back(std::make_unique<Device>(DeviceSettings{
                                         .seed = seed * kPlayers + static_cast<std::uint64_t>(index),
                                         .terminalLevel = LogLevel::Silent}),
                                     std::make_shared<CountedAccess>(port));
            device->Do([&] {
                AddScenes(device->scenes);
                device->Provide<RelayAccess>(access);
            });
        }
    }

    ~Party() {
        for (auto& player : std::ranges::reverse_view(players))
            player.device->Shutdown();
    }

    template <class Action>
    decltype(auto) OnMaster(Action&& action) {
        return players.front().device->Do(std::forward<Action>(action));
    }

    /// Everyone in one room, and then in the lab.
    void EnterLab() {
        for (std::size_t index = 0; index < players.size(); ++index) {
            Device& device = *players[index].device;
            const Operation<ShutdownReason> entry = device.Do([&] {
                WireServices(device.scene);
                PlayerNameValidator::SaveValidName(kNames[index]);
                Prefs().SetString(kCurrentSkinPrefKey, kSkins[index]);
                NetworkRunner& runner = NetworkRunner::Create();
                // Without a microphone it stays silent.
                runner.Object().AddChild("VoiceChat").Add<VoiceChat>();
                return index == 0 ? runner.CreateRoom({.name = "Traffic"}) : runner.JoinRoom("Traffic");
            });
            Await([&] { return entry.IsDone(); }, "the room to answer");
            if (const ShutdownReason answer = device.Do([&] { return entry.Result(); });
                answer != ShutdownReason::Ok)
                throw std::runtime_error(
                    fmt::format("{} could not enter the room: {}", kNames[index], EnumName(answer)));
        }
        OnMaster([] { NetworkRunner::instance()->LoadScene(kGameplaySceneIndex); });
        Await(
            [&] {
                return std::ranges::all_of(
                    players, [](const Player& player) { return player.device->Do(StandsInLab); });
            },
            "everyone to stand in the lab");
    }

    /// Steps everyone until the condition holds on the master's device. Throws after `kPatience`.
    void Await(const std::function<bool()>& condition, std::string_view what) {
        for (const double end = Now() + kPatience; !condition(); Step())
            if (Now() > end)
                throw std::runtime_error(fmt::format("The bench waited in vain for {}.", what));
    }

    void Run(double seconds) {
        for (const double end = Now() + seconds; Now() < end;)
            Step();
    }

    /// Game seconds, which the wall clock paces.
    double Now() const { return static_cast<double>(frames) * kFrame; }
    /// How much slower than the wall clock the game ran.
    double Lag() const { return MonotonicSeconds() - start - Now(); }

    std::vector<Player> players;

private:
    static bool StandsInLab() {
        const FirstPersonController* character = LocalCharacter();
        return character && character->networkedIsGrounded &&
               World().FindAll<FirstPersonController>().size() == static_cast<std::size_t>(kPlayers);
    }

    void Step() {
        for (const Player& player : players)
            player.device->Step(kFrame);
        ++frames;
        const double ahead = start + Now() - MonotonicSeconds();
        if (ahead > 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(ahead));
    }

    double start = MonotonicSeconds();
    std::int64_t frames = 0;
};

/// As the spawn director places one, but all at once, of the kinds that the level's table names.
void SpawnEnemies() {
    const SpawnManager& director = *SpawnManager::instance();
    std::vector<const Template*> kinds;
    for (const LevelSettings::SpawnableObject& entry : director.currentLevelSettings->enemiesToSpawn)
        if (const auto kind = director.enemyKinds.find(entry.spawnObject); kind != director.enemyKinds.end())
            if (const Template* recipe =
                    Service<NetworkTemplates>().Find(NetworkTemplates::KindOf(kind->second.enemyPrefab)))
                kinds.push_back(recipe);
    std::vector<SceneObject*> points = World().FindAllTagged("AINode");
    if (kinds.empty() || points.empty())
        throw std::runtime_error("The level has no enemies to spawn, or nowhere to spawn them.");
    Rng().Shuffle(points);

    int spawned = 0;
    for (std::size_t index = 0; spawned < kEnemies && index < points.size() * 2; ++index) {
        const std::optional<Vec3> spot =
            NearestNavPoint(points[index % points.size()]->Position(), SpawnManager::kNavSampleRadius);
        if (!spot)
            continue;
        const auto placeAgent = [](NetworkObject& enemy) {
            if (NavAgent* agent = enemy.Object().GetInChildren<NavAgent>())
                agent->Warp(enemy.Object().Position(), 1);
        };
        spawned += NetworkRunner::instance()->Spawn(*kinds[static_cast<std::size_t>(spawned) % kinds.size()],
                                                    *spot, kNoRotation, kNoPlayer, placeAgent)
                       ? 1
                       : 0;
    }
}

/// Those that move: the level's mines are enemies too, and only lie there.
int Walkers() {
    return static_cast<int>(std::ranges::count_if(World().FindAll<Enemy>(), [](const Enemy* enemy) {
        return enemy->Object().IsActive() && !dynamic_cast<const MineAI*>(enemy);
    }));
}

bool PortalStandsOpen() {
    const RoundManager& round = *RoundManager::instance();
    return round.portalOpen && !round.portalOpening;
}

/// The first opens the portal. Then each goes into the level and back with a full hot bar, over and over,
/// until the player dies or the round ends.
Routine Forage(Ref<Bot> bot, int index) {
    if (index == 0)
        co_await PullLever(bot);
    co_await Until(PortalStandsOpen);
    // So that they go through the doors one after the other.
    co_await Seconds(index * 2.0);
    while (true) {
        co_await FetchLoot(bot);
        co_await LeaveLoot(bot, kLeaveSpots.at(static_cast<std::size_t>(index)));
    }
}

std::vector<LinkTraffic> Counts(const Party& party) {
    std::vector<LinkTraffic> counts;
    for (const Player& player : party.players)
        counts.push_back(*player.access->total);
    return counts;
}

} // namespace

std::string MeasureTraffic(const TrafficBenchOptions& options) {
    RelayServer server({.listen = {"127.0.0.1", 0}});
    const std::jthread serving([&](const std::stop_token& stop) {
        Log log({.terminalLevel = LogLevel::Warning});
        const Log::Scope scope(log);
        server.Run([&] { return stop.stop_requested(); });
    });

    Party party(server.Address().port, options.seed);
    party.EnterLab();
    party.OnMaster([] { RoundManager::instance()->SetSelectedRoom(kLevel); });
    for (std::size_t index = 0; index < party.players.size(); ++index)
        party.players[index].device->Do([&] {
            const Ref<Bot> bot = World().Create("Bot").Add<Bot>(kNames[index]);
            bot->StartRoutine(Forage(bot, static_cast<int>(index)));
        });
    party.Await(
        [&] {
            return party.OnMaster([] { return SpawnManager::instance()->currentLevelSettings != nullptr; });
        },
        "the level to be built");
    party.OnMaster([] {
        // Exactly twelve, and none of the director's own on top.
        SpawnManager::instance()->StopSpawning();
        SpawnEnemies();
    });
    party.Run(kSettleSeconds);

    const std::vector<LinkTraffic> before = Counts(party);
    const double start = party.Now();
    party.Run(options.seconds);
    const std::vector<LinkTraffic> after = Counts(party);
    const double seconds = party.Now() - start;

    std::size_t busiest = 0;
    const auto carried = [&](std::size_t index) {
        return after[index].bytesUp - before[index].bytesUp + after[index].bytesDown -
               before[index].bytesDown;
    };
    for (std::size_t index = 1; index < after.size(); ++index)
        if (carried(index) > carried(busiest))
            busiest = index;
    const int enemies = party.OnMaster(Walkers);
    const int inLevel = static_cast<int>(std::ranges::count_if(party.players, [](Player& player) {
        return player.device->Do([] { return LocalCharacter() && LocalCharacter()->playerInLevel.Get(); });
    }));
    return fmt::format(
        R"({{"down_bytes_per_s":{:.0f},"up_bytes_per_s":{:.0f},"busiest_player":{},"enemies":{},)"
        R"("players_in_level":{},"seconds":{:.1f},"lag_s":{:.1f}}})",
        static_cast<double>(after[busiest].bytesDown - before[busiest].bytesDown) / seconds,
        static_cast<double>(after[busiest].bytesUp - before[busiest].bytesUp) / seconds, busiest + 1, enemies,
        inLevel, seconds, party.Lag());
}

} // namespace drennholt
