#include "net/support/RoomTest.h"

namespace drennholt {
namespace {

using enum ShutdownReason;
using testing::ElementsAre;
using testing::IsEmpty;

/// Writes down what a runner reports.
struct EventLog : Referable {
    explicit EventLog(NetworkRunner& runner) {
        const auto note = [this](std::string event) { return [=, this] { events.push_back(event); }; };
        const auto noteWhy = [this](std::string event) {
            return
                [=, this](ShutdownReason why) { events.push_back(event + " " + std::string(EnumName(why))); };
        };
        const auto noteWho = [this](std::string event) {
            return [=, this](PlayerId who) { events.push_back(event + " " + std::to_string(who)); };
        };
        runner.connectRequested.Connect(this, note("connecting"));
        runner.connected.Connect(this, note("connected"));
        runner.connectFailed.Connect(this, noteWhy("failed"));
        runner.disconnected.Connect(this, noteWhy("disconnected"));
        runner.shutDown.Connect(this, noteWhy("shut down"));
        runner.playerJoined.Connect(this, noteWho("joined"));
        runner.playerLeft.Connect(this, noteWho("left"));
        runner.sessionListUpdated.Connect(this, [this](const std::vector<SessionInfo>& list) {
            rooms = list;
            ++lists;
        });
    }

    std::vector<std::string> events;
    std::vector<SessionInfo> rooms;
    int lists = 0;
};

class NetworkRunnerTest : public RoomTest {
protected:
    NetworkRunnerTest() : RoomTest({.delay = 0.05}, 1, {.maxPlayers = 3, .maxRooms = 3}) {}

    ShutdownReason EnterLobby(TestPeer& peer, const std::string& region = {}) {
        return Await(peer.Do([&] { return peer.runner->JoinLobby(region); }));
    }
    ShutdownReason Create(TestPeer& peer, const RoomOptions& options) {
        return Await(peer.Do([&] { return peer.runner->CreateRoom(options); }));
    }
    ShutdownReason Enter(TestPeer& peer, const std::string& name, const std::string& region = {}) {
        return Await(peer.Do([&] { return peer.runner->JoinRoom(name, region); }));
    }
};

TEST_F(NetworkRunnerTest, TheLobbyFollowsTheVisibleRoomsOfItsRegion) {
    TestPeer& host = AddPeer();
    ASSERT_EQ(Create(host, {.name = "Attic", .properties = {{"CreatorName", "Ada"}}}), Ok);
    ASSERT_EQ(Create(AddPeer(), {.name = "Secret", .isVisible = false}), Ok);
    ASSERT_EQ(Create(AddPeer(), {.name = "Attic", .region = "jp"}), Ok);

    TestPeer& watcher = AddPeer();
    EventLog log(*watcher.runner);
    ASSERT_EQ(EnterLobby(watcher), Ok);
    EXPECT_THAT(log.rooms, ElementsAre(SessionInfo{"Attic", "eu", {{"CreatorName", "Ada"}}, 1, 3}));
    EXPECT_EQ(watcher.runner->Region(), "eu");
    EXPECT_TRUE(watcher.runner->IsRunning() && !watcher.runner->IsInRoom());

    TestPeer& guest = AddPeer();
    ASSERT_EQ(Enter(guest, "Attic"), Ok);
    EXPECT_FALSE(guest.runner->SetOpen(false));
    EXPECT_TRUE(host.runner->SetOpen(false) && host.runner->SetSessionProperty("State", "Starting"));
    EXPECT_FALSE(host.runner->SetSessionProperty("Essay", std::string(600, 'x')));
    Run(1);
    const SessionInfo changed{"Attic", "eu", {{"CreatorName", "Ada"}, {"State", "Starting"}}, 2, 3, false};
    EXPECT_THAT(log.rooms, ElementsAre(changed));
    EXPECT_EQ(*guest.runner->Session(), changed);

    // A refresh starts from an empty screen, and needs the list again though nothing has changed.
    log.rooms.clear();
    ASSERT_EQ(EnterLobby(watcher), Ok);
    EXPECT_THAT(log.rooms, ElementsAre(changed));
    const int lists = log.lists;
    Run(3);
    EXPECT_EQ(log.lists, lists);
    EXPECT_NEAR(watcher.runner->RoundTripTime(), 0.12, 0.03);

    host.runner->SetVisible(false);
    Run(1);
    EXPECT_THAT(log.rooms, IsEmpty());

    ASSERT_EQ(EnterLobby(watcher, "jp"), Ok);
    EXPECT_THAT(log.rooms, ElementsAre(SessionInfo{"Attic", "jp", {}, 1, 3}));
    Quit(*peers[2]);
    Run(1);
    EXPECT_THAT(log.rooms, IsEmpty());
}

TEST_F(NetworkRunnerTest, ARefusalHasItsReasonAndLeavesTheRunnerInTheLobby) {
    for (int count = 0; count < 3; ++count)
        Join();
    TestPeer& doorman = AddPeer();
    ASSERT_EQ(Create(doorman, {.name = "Closed"}), Ok);
    doorman.runner->SetOpen(false);
    ASSERT_EQ(Create(AddPeer(), {.name = "Secret", .isVisible = false}), Ok);

    TestPeer& peer = AddPeer();
    EXPECT_EQ(Enter(peer, "Nowhere"), RoomNotFound);
    EXPECT_FALSE(peer.runner->IsRunning());

    ASSERT_EQ(EnterLobby(peer), Ok);
    EXPECT_EQ(Enter(peer, kRoomName), RoomFull);
    EXPECT_EQ(Enter(peer, "Closed"), RoomClosed);
    EXPECT_EQ(Create(peer, {.name = "Secret"}), RoomNameInUse);
    EXPECT_EQ(Create(peer, {.name = "One too many"}), ServerFull);
    EXPECT_EQ(Create(peer, {.name = "Wordy", .properties = {{"a", std::string(600, 'x')}}}),
              InvalidProperties);
    for (const std::string& name : {std::string(" "), std::string("Two\nlines"), std::string(129, 'x')})
        EXPECT_EQ(Create(peer, {.name = name}), InvalidName);
    EXPECT_EQ(Enter(peer, "Secret", "Not a region"), InvalidName);
    EXPECT_TRUE(peer.runner->IsRunning());

    EXPECT_EQ(Enter(peer, "Secret"), Ok);
    EXPECT_EQ(Enter(peer, "Secret"), RunnerInUse);
    EXPECT_EQ(EnterLobby(peer), RunnerInUse);
}

TEST_F(NetworkRunnerTest, PlayersComeAndGoAndTheLongestThereIsMaster) {
    TestPeer& first = Join();
    TestPeer& second = AddPeer();
    EventLog log(*second.runner);
    ASSERT_EQ(Enter(second, kRoomName), Ok);
    TestPeer& third = Join();
    EXPECT_TRUE(first.runner->IsMasterClient() && !second.runner->IsMasterClient());

    Await(first.Do([&] { return first.runner->Shutdown(); }));
    EXPECT_FALSE(first.runner);
    TestPeer& fourth = Join();
    EXPECT_THAT(fourth.runner->Players(), ElementsAre(2, 3, 4));
    EXPECT_TRUE(second.runner->IsMasterClient());
    EXPECT_EQ(third.runner->MasterClient(), 2);

    Await(second.Do([&] { return second.runner->Shutdown(); }));
    EXPECT_THAT(log.events, ElementsAre("connecting", "connected", "joined 1", "joined 2", "joined 3",
                                        "left 1", "joined 4", "shut down Ok"));
}

TEST_F(NetworkRunnerTest, AnUnreachableServerFailsWithinTenSecondsAndCanBeTriedAgain) {
    TestPeer& peer = AddPeer();
    EventLog log(*peer.runner);
    peer.line->isCut = true;
    EXPECT_EQ(EnterLobby(peer), ServerUnreachable);
    EXPECT_LT(network.Now(), 10);
    EXPECT_THAT(log.events, ElementsAre("connecting", "failed ServerUnreachable"));

    peer.line->isCut = false;
    EXPECT_EQ(EnterLobby(peer), Ok);
}

TEST_F(NetworkRunnerTest, BothSidesGiveUpAVanishedPeerWithinTenSeconds) {
    TestPeer& stayer = Join();
    TestPeer& ghost = Join();
    EventLog log(*ghost.runner);
    ghost.line->isCut = true;
    Run(10);
    EXPECT_THAT(stayer.runner->Players(), ElementsAre(1));
    EXPECT_THAT(log.events, ElementsAre("disconnected ConnectionLost", "shut down ConnectionLost"));
    EXPECT_FALSE(ghost.runner->IsRunning());
    EXPECT_TRUE(ghost.Do([&] { return ghost.runner->Shutdown(); }).IsDone());
}

TEST_F(NetworkRunnerTest, EveryOperationEndsWhateverBecomesOfTheRunner) {
    TestPeer& destroyed = AddPeer();
    const auto join = destroyed.Do([&] { return destroyed.runner->JoinLobby(); });
    destroyed.Do([&] { destroyed.runner->Object().Destroy(); });
    EXPECT_EQ(Await(join), Cancelled);

    TestPeer& unheard = Join();
    unheard.line->isCut = true;
    const double before = network.Now();
    Await(unheard.Do([&] { return unheard.runner->Shutdown(); }));
    EXPECT_LT(network.Now() - before, 3.5);

    TestPeer& fickle = AddPeer();
    fickle.runner->playerJoined.Connect(this, [&](PlayerId) { fickle.runner->Object().Destroy(); });
    EXPECT_EQ(Enter(fickle, kRoomName), Ok);
    EXPECT_FALSE(fickle.runner);
}

TEST_F(NetworkRunnerTest, VoiceReachesTheOthersWithItsSpeaker) {
    TestPeer& speaker = Join();
    std::vector<std::tuple<PlayerId, PlayerId, Bytes>> heard;
    for (TestPeer* peer : {&speaker, &Join(), &Join()})
        peer->runner->voiceReceived.Connect(this, [&, peer](PlayerId from, ByteView sound) {
            heard.emplace_back(peer->runner->LocalPlayer(), from, Bytes(sound.begin(), sound.end()));
        });

    speaker.runner->SendVoice(Bytes(protocol::kMaxVoiceBytes + 1));
    speaker.runner->SendVoice(Bytes{7, 8});
    Run(1);
    EXPECT_THAT(heard, ElementsAre(std::tuple(2, 1, Bytes{7, 8}), std::tuple(3, 1, Bytes{7, 8})));
}

} // namespace
} // namespace drennholt
