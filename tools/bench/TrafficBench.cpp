/*
 * Plays a game with bots on four devices against a relay in the same process, and measures the
 * bytes that each player's link carries. Each device connects through a counted access, whose link
 * keeps two shared records: the transport's running totals, and a tally of messages by kind and
 * object. Once the level is built and the enemies are placed, the party settles, a snapshot of the
 * totals is taken and the tallies are cleared; a second snapshot ends the run. The rates come from
 * the difference, and the breakdown sets the tally against it.
 */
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
#include <map>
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
// Indexed by player, like kSkins, so both need an entry for each of the kPlayers.
constexpr std::array kNames{"Ingrid", "Bartholomew", "Oona", "Lazlo"};
constexpr std::array kSkins{"MAIN", "NURSE", "PRIEST", "GIRL"};

/// Where the bytes of one link's messages go: by what they are, and for which object. What the link carried
/// beyond these is the transport's: ENet's commands and acknowledgements, and the datagrams' headers.
class MessageTally {
public:
    // What the bytes are counted under. The defaults stand for a message or entry that belongs to
    // no object.
    struct Key {
        std::string what;
        NetworkId object;
        /// The property or the RPC, or the transform of a pose.
        int index = -1;
        auto operator<=>(const Key&) const = default;
    };
    struct Count {
        std::uint64_t bytes = 0;
        std::uint64_t messages = 0;
    };
    using Counts = std::map<Key, Count>;

    // Splits a frame or pose packet into its parts and counts any other message whole, one that
    // cannot be decoded too.
    void Note(ByteView message, bool up) {
        Counts& into = up ? this->up : down;
        try {
            const protocol::Message decoded = protocol::Decode(message);
            if (const auto* frame = std::get_if<protocol::Frame>(&decoded))
                NoteFrame(into, *frame, message.size());
            else if (const auto* packet = std::get_if<protocol::PosePacket>(&decoded))
                NotePoses(into, *packet, message.size());
            else
                Add(into, {std::string(KindName(decoded.index()))}, message.size());
        } catch (const ProtocolError&) {
            Add(into, {"unreadable"}, message.size());
        }
    }

    void Clear() { up.clear(), down.clear(); }

    Counts up;
    Counts down;

private:
    // Takes the position of the message's type in the variant, so the names must stand in the
    // variant's order. Frames and pose packets are split up before they get here, but their names
    // keep the later ones in place.
    static std::string_view KindName(std::size_t index) {
        constexpr std::array kNames{"hello",     "enter lobby", "room list", "create room",
                                    "join room", "refused",     "welcome",   "frame",
                                    "ping",      "pong",        "poses",     "voice"};
        return index < kNames.size() ? kNames[index] : "?";
    }

    // A key's first use starts from a zero count. A caller passes zero messages to add bytes to a
    // message that it has counted already.
    static void Add(Counts& into, Key key, std::size_t bytes, std::uint64_t messages = 1) {
        Count& count = into[std::move(key)];
        count.bytes += bytes;
        count.messages += messages;
    }

    // Measures each entry by encoding the frame again, entry by entry, and noting how far the
    // buffer grows. This needs an entry to take as many bytes here as it did in the message.
    static void NoteFrame(Counts& into, const protocol::Frame& frame, std::size_t size) {
        Bytes so = Encode(protocol::Frame{});
        std::size_t counted = so.size();
        for (const protocol::Entry& entry : frame.entries) {
            protocol::AppendEntry(so, entry);
            // The exchange returns the old size and stores the new one: growth from 40 to 52 gives
            // 12, and leaves 52 for the next entry.
            const std::size_t bytes = so.size() - std::exchange(counted, so.size());
            std::visit(
                [&](const auto& each) {
                    using Kind = std::decay_t<decltype(each)>;
                    // The kinds with an index of their own come first, as the test for a mere
                    // object further down would take them too.
                    if constexpr (std::is_same_v<Kind, protocol::Write>)
                        Add(into, {"write", each.object, each.property}, bytes);
                    else if constexpr (std::is_same_v<Kind, protocol::Call>)
                        Add(into, {"call", each.object, each.rpc}, bytes);
                    else if constexpr (std::is_same_v<Kind, protocol::Place>)
                        Add(into, {"place", each.object, each.transform}, bytes);
                    else if constexpr (requires { each.object; })
                        Add(into, {EntryName(entry.index()), each.object}, bytes);
                    else
                        Add(into, {EntryName(entry.index())}, bytes);
                },
                entry);
        }
        // What the entries do not account for. If an empty frame took 2 bytes and the entries 30,
        // counted is 32, and a message of 32 leaves 32 - 32 + 2 = 2.
        Add(into, {"frame header"}, size - counted + Encode(protocol::Frame{}).size());
    }

    static std::string EntryName(std::size_t index) {
        constexpr std::array kNames{
            "spawn",      "despawn",    "write",           "call",          "calls handled", "place",
            "request",    "yield",      "authority",       "assign input",  "player object", "change room",
            "load scene", "scene seen", "scene populated", "player joined", "player left"};
        return index < kNames.size() ? kNames[index] : "?";
    }

    // Encodes the packet again with one more update each time; the growth is that update's share.
    // If the header took 8 bytes and the packet then grew to 20 and 32, each update gets 12.
    static void NotePoses(Counts& into, const protocol::PosePacket& packet, std::size_t size) {
        protocol::PosePacket so{packet.sender, packet.time, packet.sequence, {}};
        std::size_t counted = Encode(so).size();
        Add(into, {"pose header"}, counted);
        for (const protocol::PosePacket::Update& update : packet.updates) {
            so.updates.push_back(update);
            const std::size_t bytes = Encode(so).size();
            Add(into, {"pose", update.object, update.transform}, bytes - std::exchange(counted, bytes));
        }
        // Bytes that the second encoding did not reproduce go to the header, without counting its
        // message twice.
        if (size > counted)
            Add(into, {"pose header"}, size - counted, 0);
    }
};

/// Passes a link through, and keeps what it has carried where the bench can read it after the link is gone.
class CountedLink final : public RelayLink {
public:
    CountedLink(std::unique_ptr<RelayLink> link, std::shared_ptr<LinkTraffic> total,
                std::shared_ptr<MessageTally> tally)
        : link(std::move(link)), total(std::move(total)), tally(std::move(tally)) {}

    void Send(protocol::Delivery delivery, ByteView message) override {
        tally->Note(message, true);
        link->Send(delivery, message);
    }
    void Flush() override { link->Flush(); }
    // The totals are copied on each call, before the link takes in more, so the shared record is
    // as old as the last call. What is sent or received after that shows at the next one.
    std::vector<Bytes> Receive() override {
        *total = link->Carried();
        std::vector<Bytes> received = link->Receive();
        for (const Bytes& message : received)
            tally->Note(message, false);
        return received;
    }
    void Close() override { link->Close(); }
    std::optional<ShutdownReason> Ended() const override { return link->Ended(); }
    LinkTraffic Carried() const override { return link->Carried(); }

private:
    std::unique_ptr<RelayLink> link;
    std::shared_ptr<LinkTraffic> total;
    std::shared_ptr<MessageTally> tally;
};

class CountedAccess final : public RelayAccess {
public:
    explicit CountedAccess(std::uint16_t port)
        : access(ServerDirectory{.fallback = {.host = "127.0.0.1", .port = port}}) {}

    // Every link of one access writes to the same records. A new link overwrites the totals with
    // its own, while the tally goes on adding up, so two snapshots can be compared only if the
    // link stayed the same between them.
    std::unique_ptr<RelayLink> Connect(const std::string& region) override {
        return std::make_unique<CountedLink>(access.Connect(region), total, tally);
    }
    std::string DefaultRegion() const override { return access.DefaultRegion(); }

    /// Of the newest link.
    std::shared_ptr<LinkTraffic> total = std::make_shared<LinkTraffic>();
    std::shared_ptr<MessageTally> tally = std::make_shared<MessageTally>();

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
    // Seeds of different runs do not overlap: seed 3 gives the devices 12 to 15, and seed 4 gives
    // 16 to 19.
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

    // Last in, first out, so the master, who made the room, leaves after the others.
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
        // One at a time: the room must exist before anyone can join it, so each answer is awaited
        // before the next player asks.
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
        // The condition is tested before the first step, so one that holds already costs no frame.
        // The limit is in game seconds: 90 are 5400 frames, which last longer on the wall clock if
        // the processor lags.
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
    // On one device: its own character has landed, and the characters of all players have appeared
    // there.
    static bool StandsInLab() {
        const FirstPersonController* character = LocalCharacter();
        return character && character->networkedIsGrounded &&
               World().FindAll<FirstPersonController>().size() == static_cast<std::size_t>(kPlayers);
    }

    // Sleeps off what is left of the frame. After frame 600 the game is at 10 s; if the wall clock
    // is at 9.99 s, it sleeps 10 ms. If the game is behind, it does not sleep, so later frames can
    // catch up.
    void Step() {
        for (const Player& player : players)
            player.device->Step(kFrame);
        ++frames;
        const double ahead = start + Now() - MonotonicSeconds();
        if (ahead > 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(ahead));
    }

    // Set before the constructor's body makes the devices, so the time that takes counts as lag
    // until the steps have caught up.
    double start = MonotonicSeconds();
    std::int64_t frames = 0;
};

/// As the spawn director places one, but all at once, of the kinds that the level's table names.
void SpawnEnemies() {
    const SpawnManager& director = *SpawnManager::instance();
    std::vector<const Template*> kinds;
    // Entries without a known kind or a template are passed over.
    for (const LevelSettings::SpawnableObject& entry : director.currentLevelSettings->enemiesToSpawn)
        if (const auto kind = director.enemyKinds.find(entry.spawnObject); kind != director.enemyKinds.end())
            if (const Template* recipe =
                    Service<NetworkTemplates>().Find(NetworkTemplates::KindOf(kind->second.enemyPrefab)))
                kinds.push_back(recipe);
    std::vector<SceneObject*> points = World().FindAllTagged("AINode");
    if (kinds.empty() || points.empty())
        throw std::runtime_error("The level has no enemies to spawn, or nowhere to spawn them.");
    // The loop takes the points in order, so this scatters the enemies instead of filling the
    // first points of the list.
    Rng().Shuffle(points);

    int spawned = 0;
    // Goes round the points twice at most, as some may have no walkable spot near. With 5 points
    // that is 10 tries, so fewer than kEnemies can come of it.
    for (std::size_t index = 0; spawned < kEnemies && index < points.size() * 2; ++index) {
        const std::optional<Vec3> spot =
            NearestNavPoint(points[index % points.size()]->Position(), SpawnManager::kNavSampleRadius);
        if (!spot)
            continue;
        const auto placeAgent = [](NetworkObject& enemy) {
            if (NavAgent* agent = enemy.Object().GetInChildren<NavAgent>())
                agent->Warp(enemy.Object().Position(), 1);
        };
        // The kind follows the number spawned and not the index, so after a failed spawn the same
        // kind is tried at the next point.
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

// The first flag alone is not enough, as the portal may still be opening.
bool PortalStandsOpen() {
    const RoundManager& round = *RoundManager::instance();
    return round.portalOpen && !round.portalOpening;
}

/// The first opens the portal. Then each goes into the level and back with a full hot bar, over and over,
/// until the player dies or the round ends.
Routine Forage(Ref<Bot> bot, int index) {
    // The bot is held by value, as the routine outlives the call that starts it.
    if (index == 0)
        co_await PullLever(bot);
    co_await Until(PortalStandsOpen);
    // So that they go through the doors one after the other.
    co_await Seconds(index * 2.0);
    while (true) {
        co_await FetchLoot(bot);
        // Each player has a spot of their own; the lookup throws if there is none for the index.
        co_await LeaveLoot(bot, kLeaveSpots.at(static_cast<std::size_t>(index)));
    }
}

std::vector<LinkTraffic> Counts(const Party& party) {
    std::vector<LinkTraffic> counts;
    for (const Player& player : party.players)
        counts.push_back(*player.access->total);
    return counts;
}

// Both must come from the same link, the later one first.
LinkTraffic operator-(const LinkTraffic& after, const LinkTraffic& before) {
    return {after.bytesUp - before.bytesUp, after.bytesDown - before.bytesDown,
            after.datagramsUp - before.datagramsUp, after.datagramsDown - before.datagramsDown};
}

/// A table of each way, on the device whose link it is: by what travelled and of which object, the names of
/// the objects' roots standing for their kinds.
std::string Breakdown(const MessageTally& tally, const LinkTraffic& carried, double seconds) {
    // Looks up ids in the world of the current device, so it must run inside Do on the device
    // whose tally it is given.
    std::map<NetworkId, const NetworkObject*> objects;
    for (const NetworkObject* object : World().FindAll<NetworkObject>())
        objects[object->Id()] = object;
    const auto label = [&](const MessageTally::Key& key) {
        const auto found = objects.find(key.object);
        if (key.object == NetworkId{})
            return key.what;
        // The tally outlives the objects, and one that has been despawned since has no name to
        // look up.
        if (found == objects.end())
            return fmt::format("{} (gone)", key.what);
        const NetworkObject& object = *found->second;
        std::string kind = object.Object().name;
        // Without the kind, so the writes of all objects with a property of that name run together
        // in one row.
        if (key.what == "write")
            return fmt::format("{} {}", key.what, object.PropertyName(static_cast<std::size_t>(key.index)));
        if (key.what == "call")
            return fmt::format("{} {} {}", key.what, kind,
                               object.RpcName(static_cast<std::size_t>(key.index)));
        if (key.what == "pose" || key.what == "place")
            return fmt::format("{} {}#{}", key.what, kind, key.index);
        return fmt::format("{} {}", key.what, kind);
    };

    std::string table;
    const auto way = [&](const MessageTally::Counts& counts, std::uint64_t bytes, std::uint64_t datagrams,
                         std::string_view name) {
        std::map<std::string, MessageTally::Count> byLabel;
        std::uint64_t payload = 0;
        for (const auto& [key, count] : counts) {
            // Several keys can share a label: two enemies of the same name end up in one row.
            MessageTally::Count& into = byLabel[label(key)];
            into.bytes += count.bytes;
            into.messages += count.messages;
            payload += count.bytes;
        }
        std::vector<std::pair<std::string, MessageTally::Count>> rows(byLabel.begin(), byLabel.end());
        // What the messages do not explain: 5000 bytes carried with 4200 of messages leave 800.
        // The two records are not updated at the same moment, so the minimum keeps the unsigned
        // difference from wrapping below zero.
        rows.emplace_back("transport: ENet, UDP and IP",
                          MessageTally::Count{bytes - std::min(bytes, payload), datagrams});
        std::ranges::sort(rows, std::greater{}, [](const auto& row) { return row.second.bytes; });
        table += fmt::format("{}: {:.0f} bytes/s in {:.1f} datagrams/s\n", name,
                             static_cast<double>(bytes) / seconds, static_cast<double>(datagrams) / seconds);
        for (const auto& [what, count] : rows)
            if (count.bytes > 0)
                table +=
                    fmt::format("  {:7.0f} B/s {:6.1f} /s  {}\n", static_cast<double>(count.bytes) / seconds,
                                static_cast<double>(count.messages) / seconds, what);
    };
    way(tally.down, carried.bytesDown, carried.datagramsDown, "down");
    way(tally.up, carried.bytesUp, carried.datagramsUp, "up");
    return table;
}

} // namespace

std::string MeasureTraffic(const TrafficBenchOptions& options) {
    // The order of the server, its thread and the party matters at the end: the party shuts down
    // first, then the thread stops and joins, and the server that it runs goes last.
    RelayServer server({.listen = {"127.0.0.1", 0}});
    const std::jthread serving([&](const std::stop_token& stop) {
        Log log({.terminalLevel = LogLevel::Warning});
        const Log::Scope scope(log);
        server.Run([&] { return stop.stop_requested(); });
    });

    Party party(server.Address().port, options.seed);
    party.EnterLab();
    // The level must be chosen before any bot runs, as the first one opens the portal.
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

    // No step comes between the snapshot and the clearing, so both records start from the same
    // frame.
    const std::vector<LinkTraffic> before = Counts(party);
    for (const Player& player : party.players)
        player.access->tally->Clear();
    const double start = party.Now();
    party.Run(options.seconds);
    const std::vector<LinkTraffic> after = Counts(party);
    // Steps are whole frames, so the run can be a little longer than asked for. The rates divide
    // by this game time, not by the wall clock.
    const double seconds = party.Now() - start;

    std::size_t busiest = 0;
    const auto carried = [&](std::size_t index) {
        return after[index].bytesUp - before[index].bytesUp + after[index].bytesDown -
               before[index].bytesDown;
    };
    for (std::size_t index = 1; index < after.size(); ++index)
        if (carried(index) > carried(busiest))
            busiest = index;
    std::string breakdown;
    if (options.breakdown) {
        // The busiest, and the one who receives most if that is somebody else.
        std::size_t receiver = 0;
        for (std::size_t index = 1; index < after.size(); ++index)
            if (after[index].bytesDown - before[index].bytesDown >
                after[receiver].bytesDown - before[receiver].bytesDown)
                receiver = index;
        // One table if both are the same player. Each is made on that player's own device, where
        // the ids can be looked up.
        for (const std::size_t index :
             receiver == busiest ? std::vector{busiest} : std::vector{busiest, receiver})
            breakdown += party.players[index].device->Do([&] {
                return fmt::format("player {}\n", index + 1) +
                       Breakdown(*party.players[index].access->tally, after[index] - before[index], seconds);
            });
        for (std::size_t index = 0; index < after.size(); ++index)
            breakdown +=
                fmt::format("player {}: down {:.0f}, up {:.0f} bytes/s\n", index + 1,
                            static_cast<double>(after[index].bytesDown - before[index].bytesDown) / seconds,
                            static_cast<double>(after[index].bytesUp - before[index].bytesUp) / seconds);
    }
    const int enemies = party.OnMaster(Walkers);
    // A device without a character counts as not in the level.
    const int inLevel = static_cast<int>(std::ranges::count_if(party.players, [](Player& player) {
        return player.device->Do([] { return LocalCharacter() && LocalCharacter()->playerInLevel.Get(); });
    }));
    // The breakdown is empty unless asked for, which leaves the one line of JSON. Players are
    // numbered from 1 here, as in the tables.
    return breakdown +
           fmt::format(
               R"({{"down_bytes_per_s":{:.0f},"up_bytes_per_s":{:.0f},"busiest_player":{},"enemies":{},)"
               R"("players_in_level":{},"seconds":{:.1f},"lag_s":{:.1f}}})",
               static_cast<double>(after[busiest].bytesDown - before[busiest].bytesDown) / seconds,
               static_cast<double>(after[busiest].bytesUp - before[busiest].bytesUp) / seconds, busiest + 1,
               enemies, inLevel, seconds, party.Lag());
}

} // namespace drennholt
