/*
 * Plays a small networked game against the real server program, with several devices living in
 * this process. Setting up waits for the server to announce its address, and each added player
 * then gets its connection from that address. Nothing moves by itself on the players' side:
 * RunUntil steps all of them by the real time that has passed, and Await builds on it to see a
 * request through. Other tests start a second server that must refuse to run, or freeze the first
 * one.
 */
#include "engine/core/Assets.h"
#include "net/support/ToyGame.h"
#include "net/transport/UdpAccess.h"
#include "support/ChildProcess.h"

#include <algorithm>
#include <csignal>
#include <deque>
#include <thread>

namespace drennholt {
namespace {

using enum ShutdownReason;

std::vector<std::string> ServerCommand(std::vector<std::string> flags) {
    flags.insert(flags.begin(), BuiltPath("bin/drennholt-server"));
    return flags;
}

/// Devices on real time, and the real program.
class ServerTest : public testing::Test, public Referable {
protected:
    struct Player : TestDevice {
        Ref<NetworkRunner> runner;
    };

    void SetUp() override {
        constexpr std::string_view kLead = "Listening on ";
        // The marker is printed behind the address, so once it is there the address can be cut out
        // whole.
        ASSERT_TRUE(server.WaitForOutput("(UDP)"));
        const std::string output = server.Output();
        const std::size_t start = output.find(kLead) + kLead.size();
        address = output.substr(start, output.find(' ', start) - start);
    }

    // The connection is provided before the runner is created. The reference stays valid when more
    // players are added, because a deque does not move its elements when it grows at the end.
    Player& AddPlayer() {
        Player& player = players.emplace_back();
        player.Provide<RelayAccess>(std::make_shared<UdpAccess>(ServerDirectory::Load(address)));
        player.Do([&] {
            InstallToys();
            player.runner = NetworkRunner::Create();
        });
        return player;
    }

    // Gives up after 60 seconds. The players are stepped together, as one often waits for what
    // another has to send, and the short sleep leaves the server time to answer.
    bool RunUntil(const std::function<bool()>& condition) {
        const double start = MonotonicSeconds();
        for (double last = start; !condition() && last - start < 60;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
            const double now = MonotonicSeconds();
            for (Player& player : players)
                player.Step(now - last);
            last = now;
        }
        return condition();
    }

    // The request is started inside the player's device, and the others keep running until it is
    // done, so a host can answer while a guest joins.
    template <class Request>
    auto Await(Player& player, Request request) {
        const auto operation = player.Do([&] { return request(*player.runner); });
        RunUntil([&] { return operation.IsDone(); });
        return operation.Result();
    }

    // Room for two players makes the third one's attempt fail. The server is declared before the
    // players, so they are destroyed while it still runs.
    ChildProcess server{ServerCommand({"--listen", "127.0.0.1", "--port", "0", "--max-players", "2"})};
    std::string address;
    std::deque<Player> players;
};

TEST_F(ServerTest, PlayersJoinCallAndHandOverUntilItIsStopped) {
    const auto join = [](NetworkRunner& runner) { return runner.JoinRoom("Attic"); };
    Player& host = AddPlayer();
    ASSERT_EQ(Await(host, [](NetworkRunner& runner) { return runner.CreateRoom({.name = "Attic"}); }), Ok);
    const Ref<Toy> original = host.Do([&] { return host.runner->Spawn(Crate())->Object().Get<Toy>(); });
    Player& guest = AddPlayer();
    ASSERT_EQ(Await(guest, join), Ok);
    EXPECT_EQ(Await(AddPlayer(), join), RoomFull);
    ASSERT_TRUE(RunUntil([&] { return guest.scene.Find<Toy>() != nullptr; }));
    const Ref<Toy> copy = guest.scene.Find<Toy>();

    guest.Do([&] {
        // The call is sent while the host still has authority, and the request for authority
        // follows it. The copy must therefore end up with both the 3 and the authority.
        copy->RequestAddRpc(3);
        copy->NetObject()->RequestStateAuthority();
    });
    ASSERT_TRUE(RunUntil([&] { return copy->HasStateAuthority(); }));
    EXPECT_TRUE(copy->count == 3 && !original->HasStateAuthority());

    // The guest now moves the object. The host's original follows only if the new authority's
    // state travels back to it.
    copy->onTick = [&] { copy->Object().SetPosition(copy->Object().Position() + kRight * 0.05f); };
    EXPECT_TRUE(RunUntil([&] { return original->Object().Position().x > 0.5f; }));

    // Sent right before the guest leaves, this call must still arrive: 3 and 4 make the 7 expected
    // below, after authority has returned to the host.
    guest.Do([&] { copy->AddRpc(4); });
    Await(guest, [](NetworkRunner& runner) { return runner.Shutdown(); });
    EXPECT_TRUE(RunUntil([&] { return original->HasStateAuthority(); }));
    EXPECT_EQ(original->count, 7);

    std::optional<ShutdownReason> ending;
    host.runner->disconnected.Connect(this, [&](ShutdownReason reason) { ending = reason; });
    server.Send(SIGTERM);
    // An exit code of 0 means that the server handled the signal and closed in order. Death by
    // SIGTERM (15) would give 143.
    EXPECT_EQ(server.WaitForExit(), 0);
    // The host learns of the end only by being stepped further.
    RunUntil([&] { return ending.has_value(); });
    EXPECT_EQ(ending, ServerStopped);
    EXPECT_THAT(server.Output(),
                testing::ContainsRegex("Room \"Attic\" opened in eu.*Room \"Attic\" closed in eu"));
}

TEST_F(ServerTest, ItSaysWhyItCannotStart) {
    // The port the first server is using, so that binding it a second time has to fail.
    const std::string port = address.substr(address.find(':') + 1);
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--listen", "127.0.0.1", "--port", port}, "Address already in use"},
        {{"--port", "70000"}, "--port"},
        {{"--max-players", "0"}, "--max-players"},
    };
    for (const auto& [flags, complaint] : cases) {
        ChildProcess second(ServerCommand(flags));
        // If the second server were still running, the result would be empty, which compares as
        // less than 0 and fails too.
        EXPECT_GT(second.WaitForExit(), 0);
        EXPECT_THAT(second.Output(), testing::HasSubstr(complaint));
    }
}

TEST_F(ServerTest, AServerThatIsNotThereFailsWithinTenSeconds) {
    // A stopped process keeps its socket but never answers, so the player gets no refusal and has
    // to run into its own time limit.
    server.Send(SIGSTOP);
    Player& player = AddPlayer();
    const auto request = player.Do([&] { return player.runner->JoinLobby(); });
    ASSERT_TRUE(player.RunUntil([&] { return request.IsDone(); }, 10));
    EXPECT_EQ(request.Result(), ServerUnreachable);
    // Woken so that it can act on the SIGTERM at the end. Stopped, it would last until the SIGKILL
    // two seconds later.
    server.Send(SIGCONT);
}

} // namespace
} // namespace drennholt
