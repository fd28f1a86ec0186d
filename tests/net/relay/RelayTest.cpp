/*
 * Drives a relay without any network or real clock: a Stage feeds it encoded messages through
 * Received, moves its time with Advance and records what it sends and whom it drops. The tests
 * then compare those records with the exact bytes and reasons expected. They cover refused
 * messages, harmless races, the gathering of poses, flooding, stalled holders, full rooms and the
 * lobby's list. Since a fresh Stage starts with a master and a guest in one room and a stranger
 * outside it, a test need only tell what happens next.
 */
#include "net/relay/Relay.h"

#include <gmock/gmock.h>

namespace drennholt {
namespace {

using namespace protocol;
using enum ShutdownReason;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

// Each connection's number is also its player's.
constexpr ConnectionId kMaster = 1, kGuest = 2, kStranger = 3;
// The first number is the spawner, the second a serial that has to be new for that spawner; the
// guest has used up 1 and 2, so further spawns start at 3.
constexpr NetworkId kMasters{kMaster, 1}, kGuests{kGuest, 1}, kGuestsOwn{kGuest, 2};

// Gives the object one transform and one property, both at index 0. Index 1 is therefore the first
// that does not exist, which the tests of bad places and writes rely on.
Spawn SpawnOf(NetworkId id) {
    return {.object = id, .holder = id.spawner, .poses = {{}}, .values = {{0}}};
}

template <class Change>
Spawn SpawnWith(Change change) {
    Spawn spawn = SpawnOf({kGuest, 3});
    change(spawn);
    return spawn;
}

Bytes FrameOf(const Entry& entry) {
    return Encode(Frame{{entry}});
}

/// A relay with a room of two, and one more who has only connected.
struct Stage final : RelayOutlet {
    // The relay calls back into this object, so the talking is done in the body, when heard and
    // drops have been constructed too.
    explicit Stage(const RelaySettings& settings = {}) : relay(*this, settings) {
        for (const ConnectionId connection : {kMaster, kGuest, kStranger})
            relay.Connected(connection);
        Say(kMaster, Hello{.region = "eu"}, CreateRoom{"Room"}, Frame{{SpawnOf(kMasters)}});
        Spawn personal = SpawnOf(kGuestsOwn);
        personal.personal = true;
        Say(kGuest, Hello{.region = "eu"}, JoinRoom{"Room"}, Frame{{SpawnOf(kGuests), personal}});
        // Forgets the noise of the setup. The drops are kept, so a setup that the relay refused
        // would show up in the tests that compare them.
        heard.clear();
    }

    // Each message is encoded and delivered on its own, in the order of the arguments.
    void Say(ConnectionId connection, const auto&... messages) {
        (relay.Received(connection, Encode(messages)), ...);
    }

    // A connection gets an entry in heard only when something is sent to it, so comparing the
    // whole map also proves that the others heard nothing. Reading with heard[...] adds an empty
    // entry and would spoil such a comparison afterwards.
    void Send(std::span<const ConnectionId> receivers, Delivery /*delivery*/, ByteView message) override {
        for (const ConnectionId receiver : receivers)
            heard[receiver].emplace_back(message.begin(), message.end());
    }
    void Drop(ConnectionId connection, ShutdownReason reason) override { drops[connection] = reason; }

    Relay relay;
    std::map<ConnectionId, std::vector<Bytes>> heard;
    std::map<ConnectionId, ShutdownReason> drops;
};

// Each offence gets a Stage of its own, since the first one already costs the guest its
// connection. The bytes go straight to Received because an empty or unknown message cannot be made
// with Encode.
TEST(RelayTest, AnOffenceCostsItsSenderTheConnectionAndNobodyElseAnything) {
    const TimedPose farOff{.position = {1e9f, 0, 0}};
    // The sound of the message that is too long fills kMaxBytesFromPeer by itself, so whatever
    // Encode adds takes it over the limit. Cases at a limit plus one byte test the first size that
    // is refused.
    const std::pair<const char*, Bytes> offences[] = {
        {"nothing", {}},
        {"an unknown message", {200}},
        {"too long", Encode(Voice{.sound = Bytes(kMaxBytesFromPeer)})},
        {"too much voice", Encode(Voice{.sound = Bytes(kMaxVoiceBytes + 1)})},
        {"a second hello", Encode(Hello{.region = "jp"})},
        {"a second room", Encode(CreateRoom{"Another"})},
        {"the relay's message", Encode(Welcome{})},
        {"the relay's entry", FrameOf(AuthorityChanged{kMasters, kGuest})},
        {"a farewell for another", FrameOf(PlayerLeft{kMaster})},
        {"another's poses", Encode(PosePacket{kMaster, 1, 1, {{kMasters}}})},
        {"a pose outside the world", Encode(PosePacket{kGuest, 1, 1, {{kGuests, 0, farOff}}})},
        {"a place outside the world", FrameOf(Place{kGuests, 0, true, farOff})},
        {"a place for no transform", FrameOf(Place{kGuests, 1})},
        {"writing another's", FrameOf(Write{kMasters, 0, {1}})},
        {"writing no property", FrameOf(Write{kGuests, 1, {1}})},
        {"writing too much", FrameOf(Write{kGuests, 0, Bytes(kMaxStateBytesPerObject + 1)})},
        {"despawning another's", FrameOf(Despawn{kMasters})},
        {"teleporting another's", FrameOf(Place{kMasters})},
        {"yielding another's", FrameOf(Yield{kMasters})},
        {"assigning another's", FrameOf(AssignInput{kMasters, kGuest})},
        {"posing as another's", FrameOf(SetPlayerObject{kMasters})},
        {"foisting one's character on another", FrameOf(AssignInput{kGuestsOwn, kMaster})},
        {"abandoning one's character", FrameOf(Yield{kGuestsOwn})},
        {"calling as the authority", FrameOf(Call{kMasters, 0, From::StateAuthority, To::All, kGuest})},
        {"calling as another", FrameOf(Call{kMasters, 0, From::Anyone, To::All, kMaster})},
        {"calling too much",
         FrameOf(Call{kMasters, 0, From::Anyone, To::All, kGuest, Bytes(kMaxRpcBytes + 1)})},
        {"answering no call", FrameOf(CallsHandled{1})},
        {"seeing no scene", FrameOf(SceneSeen{})},
        {"loading a scene", FrameOf(LoadScene{0})},
        {"populating a scene", FrameOf(ScenePopulated{})},
        {"closing the room", FrameOf(ChangeRoom{.isOpen = false})},
        {"spawning as another", FrameOf(SpawnOf({kMaster, 9}))},
        {"spawning an id twice", FrameOf(SpawnOf(kGuests))},
        {"spawning for another", FrameOf(SpawnWith([](Spawn& spawn) { spawn.holder = kMaster; }))},
        {"spawning the scene", FrameOf(SpawnWith([](Spawn& spawn) { spawn.inScene = true; }))},
        {"spawning nowhere", FrameOf(SpawnWith([](Spawn& spawn) { spawn.poses.clear(); }))},
        {"spawning too much", FrameOf(SpawnWith([](Spawn& spawn) { spawn.values.resize(200); }))},
        {"spawning another's character", FrameOf(SpawnWith([](Spawn& spawn) {
             // The holder is still the guest, as SpawnOf set it, so it is the input authority that
             // makes this a character for someone else.
             spawn.personal = true;
             spawn.inputAuthority = kMaster;
         }))},
    };
    // An offender's shared object goes with it, unlike that of a holder who merely falls silent,
    // which passes to the master. The frame also must not contain a trace of the offence itself.
    const Bytes farewell = Encode(Frame{{Despawn{kGuests}, Despawn{kGuestsOwn}, PlayerLeft{kGuest}}});

    for (const auto& [name, offence] : offences) {
        SCOPED_TRACE(name);
        Stage stage;
        stage.relay.Received(kGuest, offence);
        EXPECT_THAT(stage.drops, ElementsAre(Pair(kGuest, BadMessage)));
        EXPECT_THAT(stage.heard, ElementsAre(Pair(kMaster, ElementsAre(farewell))));
    }
}

TEST(RelayTest, AStrangerHasToSayHelloInOurVersionAndSoon) {
    // The first opening has a newer version followed by bytes that need not make sense, so the
    // version must be judged before the rest is decoded. A Ping is tolerated but does not count as
    // a greeting, so that stranger is dropped by the clock instead.
    const std::pair<Bytes, ShutdownReason> openings[] = {
        {{0, kVersion + 1, 0xff, 0xff, 0xff}, IncompatibleVersion},
        {Encode(Hello{.region = "../eu"}), BadMessage},
        {Encode(JoinRoom{"Room"}), BadMessage},
        {FrameOf(Despawn{kMasters}), BadMessage},
        {Encode(Voice{}), BadMessage},
        {Encode(Ping{}), ConnectionLost},
    };
    for (const auto& [opening, reason] : openings) {
        Stage stage;
        stage.relay.Received(kStranger, opening);
        // Only the stranger may be dropped by this, although the two in the room have been silent
        // for just as long: they have said hello.
        stage.relay.Advance(11);
        EXPECT_THAT(stage.drops, ElementsAre(Pair(kStranger, reason)));
        EXPECT_THAT(stage.heard[kMaster], IsEmpty());
    }
}

// A peer may speak of an object before it hears that the object is gone, or call with an authority
// it has just lost. Such entries are ignored and cost nothing. The packet of poses is filtered one
// by one: those for the master's object and the missing one are left out, and the guest's own
// still goes through.
TEST(RelayTest, HonestRacesArePassedOver) {
    Stage stage;
    const NetworkId gone{kMaster, 77};
    stage.Say(kGuest,
              Frame{{Write{gone}, Despawn{gone}, Yield{gone}, RequestAuthority{gone},
                     Call{kMasters, 0, From::InputAuthority, To::StateAuthority, kGuest}}},
              PosePacket{kGuest, 1, 1, {{kMasters}, {gone}, {kGuests}}});
    EXPECT_THAT(stage.drops, IsEmpty());
    EXPECT_THAT(stage.heard[kMaster], ElementsAre(Encode(PosePacket{kGuest, 1, 1, {{kGuests}}})));
}

// The guest claims to be the master, and the relay puts the connection's own player in its place.
TEST(RelayTest, VoiceIsStampedWithItsTrueSpeaker) {
    Stage stage;
    stage.Say(kGuest, Voice{kMaster, {1}});
    EXPECT_THAT(stage.heard, ElementsAre(Pair(kMaster, ElementsAre(Encode(Voice{kGuest, {1}})))));
}

// With a longest gathering of 0.02 seconds, poses are held until the others who are streaming have
// sent theirs or that time is over. What else is told in between travels with them, and nobody
// gets their own poses back.
TEST(RelayTest, PosesWaitForTheRestOfTheirMomentAndTakeWhatIsToldMeanwhile) {
    Stage stage({.longestGathering = 0.02});
    stage.Say(kStranger, Hello{.region = "eu"}, JoinRoom{"Room"}, Frame{{SpawnOf({kStranger, 1})}});
    const auto posesOf = [](PlayerId player, std::uint32_t time) {
        return Encode(PosePacket{player, time, 1, {{{player, 1}, 0, {.time = time}}}});
    };
    // Hearing is cleared before the clock moves, so anything that Advance itself sends still
    // counts for the new moment. The times in the packets are in milliseconds: 1.05 becomes 1050.
    const auto momentAt = [&](double time, std::initializer_list<PlayerId> streaming) {
        stage.heard.clear();
        stage.relay.Advance(time);
        for (const PlayerId player : streaming)
            stage.relay.Received(player, posesOf(player, static_cast<std::uint32_t>(time * 1000)));
    };

    // Nobody has streamed yet, so nobody is waited for.
    momentAt(1, {kMaster});
    EXPECT_THAT(stage.heard[kGuest], ElementsAre(posesOf(kMaster, 1000)));
    momentAt(1.01, {kGuest, kStranger});

    momentAt(1.05, {kMaster});
    stage.Say(kStranger, Frame{{Write{{kStranger, 1}, 0, {}}}});
    EXPECT_THAT(stage.heard[kGuest], IsEmpty());
    stage.relay.Received(kGuest, posesOf(kGuest, 1060));
    EXPECT_THAT(stage.heard[kGuest], IsEmpty());
    stage.relay.Received(kStranger, posesOf(kStranger, 1060));
    // The stranger's poses complete the moment, and all goes out together. The write comes first
    // although the master's poses arrived before it.
    EXPECT_THAT(stage.heard[kGuest], ElementsAre(FrameOf(Write{{kStranger, 1}, 0, {}}),
                                                 posesOf(kMaster, 1050), posesOf(kStranger, 1060)));
    EXPECT_THAT(stage.heard[kMaster], ElementsAre(FrameOf(Write{{kStranger, 1}, 0, {}}),
                                                  posesOf(kGuest, 1060), posesOf(kStranger, 1060)));

    // One who stops streaming is waited for only so long, and then no more.
    momentAt(1.1, {kMaster, kGuest});
    EXPECT_THAT(stage.heard[kGuest], IsEmpty());
    // The gathering began at 1.1, so it may last until 1.12: at 1.119 the stranger is still waited
    // for.
    stage.relay.Advance(1.119);
    EXPECT_THAT(stage.heard[kGuest], IsEmpty());
    stage.relay.Advance(1.12);
    EXPECT_THAT(stage.heard[kGuest], ElementsAre(posesOf(kMaster, 1100)));
    EXPECT_THAT(stage.heard[kStranger], ElementsAre(posesOf(kMaster, 1100), posesOf(kGuest, 1100)));
    // The guest last streamed 0.1 seconds ago and the stranger 0.15, so neither is waited for; a
    // gap of 0.05 did not yet count as having stopped.
    momentAt(1.2, {kMaster});
    EXPECT_THAT(stage.heard[kGuest], ElementsAre(posesOf(kMaster, 1200)));
}

TEST(RelayTest, EachKindOfFloodEndsWithItsSender) {
    // Each kind is paired with the seconds between two messages: 0.0001 makes 10,000 pings a
    // second, 0.1 makes ten spawns. Each message is acceptable by itself, with a new serial for
    // every spawn, so it is the rate that ends it.
    const std::pair<double, std::function<Message(std::uint32_t)>> floods[] = {
        {0.0001, [](std::uint32_t) { return Ping{}; }},
        {0.002, [](std::uint32_t) { return Voice{.sound = Bytes(kMaxVoiceBytes)}; }},
        {0.1, [](std::uint32_t count) { return Frame{{SpawnOf({kGuest, 3 + count})}}; }},
        {0.002,
         [](std::uint32_t) { return Frame{{Call{kMasters, 0, From::Anyone, To::StateAuthority, kGuest}}}; }},
    };
    for (const auto& [interval, next] : floods) {
        Stage stage;
        // Having never said hello, the stranger would be dropped in the longer floods, which would
        // end the loop and blur the result.
        stage.relay.Disconnected(kStranger);
        for (std::uint32_t count = 0; count < 20'000 && stage.drops.empty(); ++count) {
            stage.Say(kGuest, next(count));
            stage.relay.Advance(interval * count);
        }
        EXPECT_THAT(stage.drops, ElementsAre(Pair(kGuest, Flooding))) << interval;
    }
}

TEST(RelayTest, AHolderWhoNeverAnswersIsDroppedAndNotTheCaller) {
    Stage stage;
    stage.relay.Disconnected(kStranger);
    const Call call{kGuests, 0, From::Anyone, To::StateAuthority, kMaster};
    stage.Say(kMaster, Frame{{call}});
    stage.relay.Advance(kLongestStall - 1);
    EXPECT_THAT(stage.drops, IsEmpty());

    stage.relay.Advance(kLongestStall + 1);
    EXPECT_THAT(stage.drops, ElementsAre(Pair(kGuest, ConnectionLost)));
    // The master inherits the guest's object and with it the unanswered call, which is its own.
    // The change of authority has to come before the call, so that the heir already holds the
    // object when it handles it.
    EXPECT_THAT(stage.heard[kMaster], ElementsAre(Encode(Frame{{Despawn{kGuestsOwn}, PlayerLeft{kGuest},
                                                                AuthorityChanged{kGuests, kMaster}, call}})));
}

TEST(RelayTest, AFullRoomTakesASpawnBackWithoutBlame) {
    Stage stage;
    stage.Say(kStranger, Hello{.region = "eu"}, JoinRoom{"Room"});
    // With the two from its Stage, the guest reaches kMaxObjectsPerPlayer and the master stays one
    // short of it. That leaves the room one place, which the stranger's first spawn takes; the
    // second is answered with a Despawn.
    for (std::uint32_t serial = 3; serial <= kMaxObjectsPerPlayer; ++serial)
        for (const PlayerId player : {kMaster, kGuest})
            stage.Say(player, Frame{{SpawnOf({player, serial})}});
    stage.Say(kStranger, Frame{{SpawnOf({kStranger, 1}), SpawnOf({kStranger, 2})}});
    EXPECT_THAT(stage.drops, IsEmpty());
    EXPECT_EQ(stage.heard[kStranger].back(), FrameOf(Despawn{{kStranger, 2}}));
}

// The watcher is in the same region, so it is not the region that hides the room. The room's end
// is tested as well, because news of it could give the name away too. Only the empty list from
// entering the lobby may arrive.
TEST(RelayTest, APrivateRoomsNameNeverReachesTheLobby) {
    Stage stage;
    stage.Say(kStranger, Hello{.region = "jp"}, EnterLobby{});
    stage.relay.Connected(4);
    stage.Say(4, Hello{.region = "jp"}, CreateRoom{.name = "Secret", .isVisible = false});
    stage.relay.Advance(1);
    stage.relay.Disconnected(4);
    stage.relay.Advance(2);
    EXPECT_THAT(stage.heard[kStranger], ElementsAre(Encode(RoomList{})));
}

/// How many of what a watcher heard carried the room's row.
std::size_t RowsOfTheRoom(const std::vector<Bytes>& heard) {
    // Counts messages, not changes: several changes gathered into one list make one row.
    return static_cast<std::size_t>(std::ranges::count_if(heard, [](const Bytes& bytes) {
        const Message message = Decode(bytes);
        const auto* list = std::get_if<RoomList>(&message);
        return list && std::ranges::count(list->listed, "Room", &SessionInfo::name) > 0;
    }));
}

TEST(RelayTest, TheListCarriesARoomsChangesSlowlyAndAMasterWhoChurnsThemIsDropped) {
    // Changes per second for three seconds, the rows that a watcher may see, and whether the master stays.
    const std::tuple<double, std::size_t, bool> masters[] = {{4, 5, true}, {20, 5, false}};
    for (const auto& [rate, mostRows, stays] : masters) {
        SCOPED_TRACE(rate);
        Stage stage;
        stage.Say(kStranger, Hello{.region = "eu"}, EnterLobby{});
        for (int change = 1; change <= 3 * rate; ++change) {
            stage.relay.Advance(change / rate);
            stage.Say(kMaster, Frame{{ChangeRoom{.properties = {{"n", std::to_string(change)}}}}});
        }
        // Leaves time for a list that is still being held back, so that its row is counted too.
        stage.relay.Advance(4);
        EXPECT_LE(RowsOfTheRoom(stage.heard[kStranger]), mostRows);
        EXPECT_EQ(stage.drops.empty(), stays);
        if (!stays)
            EXPECT_THAT(stage.drops, ElementsAre(Pair(kMaster, Flooding)));
    }
}

} // namespace
} // namespace drennholt
