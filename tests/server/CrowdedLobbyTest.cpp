/*
 * Fills a real server with a thousand idle rooms and checks that two players can still find each
 * other and begin a shift. One background thread drives the peers that hold the rooms, while the
 * test itself starts the server and the playtest program as child processes. Their output and the
 * analytics files in the profiles tell how far they have come. The rooms must all be listed before
 * the crew starts, or the lobby would not yet be crowded.
 */
#include "engine/core/Assets.h"
#include "engine/core/Utc.h"
#include "net/transport/EnetHost.h"
#include "net/transport/ServerAddress.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <thread>

namespace drennholt {
namespace {

using namespace protocol;

/// Rooms that sit in the list, each held by one peer that only pings, from as many addresses of the
/// loopback as the server's share for one address needs.
class IdleRooms {
public:
    IdleRooms(const std::string& server, int count) {
        const ENetAddress to = EnetHost::Resolve("127.0.0.1", ServerAddress::Parse(server).port).value();
        for (int room = 0; room < count; room += kEachAddress) {
            const ENetAddress from =
                EnetHost::Resolve(fmt::format("127.0.1.{}", room / kEachAddress + 1), 0).value();
            EnetHost& host = hosts.emplace_back(&from, kEachAddress, kMaxBytesFromRelay);
            for (int each = room; each < std::min(count, room + kEachAddress); ++each)
                host.Connect(to);
        }
        // Started last, when the list of hosts is complete, because from here on the thread uses
        // it without a lock.
        keeping = std::jthread([this](const std::stop_token& stop) { Keep(stop); });
    }

    std::atomic<int> opened = 0;

private:
    static constexpr int kEachAddress = 16;

    // Connecting is finished here as well, since a peer's connection comes through only while its
    // host is pumped. All hosts are served about every 20 milliseconds, and pings go out once a
    // second.
    void Keep(const std::stop_token& stop) {
        int named = 0;
        for (double nextPing = 0; !stop.stop_requested();
             std::this_thread::sleep_for(std::chrono::milliseconds(20))) {
            const bool pinging = MonotonicSeconds() > nextPing;
            if (pinging)
                nextPing = MonotonicSeconds() + 1;
            for (EnetHost& host : hosts) {
                host.Pump([&](const ENetEvent& event) {
                    if (event.type != ENET_EVENT_TYPE_CONNECT)
                        return;
                    ENetPeer* peer = event.peer;
                    // The greeting goes first, and both messages are reliable, so the server gets
                    // them in this order.
                    EnetHost::Send({&peer, 1}, Delivery::Reliable, Encode(Hello{.region = "eu"}));
                    const std::string name = fmt::format("Idle room {}", ++named);
                    EnetHost::Send({&peer, 1}, Delivery::Reliable,
                                   Encode(CreateRoom{
                                       .name = name,
                                       .properties = {{"CreatorName", name}, {"GameStartState", "Lobby"}}}));
                    ++opened;
                });
                if (pinging)
                    for (ENetPeer& peer : host.Peers())
                        if (peer.state == ENET_PEER_STATE_CONNECTED) {
                            // Send takes a span of peer pointers, so the address needs a variable
                            // to stand in.
                            ENetPeer* each = &peer;
                            EnetHost::Send({&each, 1}, Delivery::Unreliable, Encode(Ping{}));
                        }
                host.Flush();
            }
        }
    }

    std::deque<EnetHost> hosts;
    // Declared after the hosts and so destroyed before them: its destructor asks the thread to
    // stop and joins it while the hosts still exist.
    std::jthread keeping;
};

TEST(CrowdedLobbySlow, ACrewGathersWithAThousandRoomsListed) {
    constexpr int kRooms = 1000;
    // Port 0 lets the system choose a free one, which is then read from the server's output.
    ChildProcess server({BuiltPath("bin/drennholt-server"), "--listen", "127.0.0.1", "--port", "0"});
    ASSERT_TRUE(server.WaitForOutput("(UDP)"));
    constexpr std::string_view kLead = "Listening on ";
    const std::string output = server.Output();
    const std::size_t start = output.find(kLead) + kLead.size();
    const std::string address = output.substr(start, output.find(' ', start) - start);

    IdleRooms rooms(address, kRooms);
    ASSERT_TRUE(server.WaitForOutput(fmt::format("Room \"Idle room {}\" opened", kRooms), 30));

    // Gathered once both have begun the shift together; the rest of the round is another test's.
    const TempFolder profiles;
    ChildProcess crew({BuiltPath("bin/drennholt-playtest"), "together", "--players", "2", "--server", address,
                       "--profile", profiles.path});
    const auto begun = [&](int player) {
        const Path analytics = profiles / fmt::format("player-{}", player) / "analytics.jsonl";
        // Until a player has written its file, this reads as empty and counts as not begun.
        return ReadFile(analytics).value_or("").find("qv_run_started") != std::string::npos;
    };
    const double since = MonotonicSeconds();
    // Waiting up to a second for the crew to exit also paces the loop, and it ends the wait early
    // if the crew is gone.
    while (!(begun(1) && begun(2)) && MonotonicSeconds() - since < 180 && !crew.WaitForExit(1)) {
    }
    EXPECT_TRUE(begun(1) && begun(2)) << crew.Output().substr(0, 4000);
}

} // namespace
} // namespace drennholt
