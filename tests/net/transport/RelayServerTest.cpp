/*
 * Runs a real relay server on a thread of its own and talks to it over the loopback, to check whom
 * it lets in, whom it drops and what reason they hear. Since server and clients run in real time,
 * tests poll through `Eventually` and the helpers built on it. Most clients are links from
 * `UdpAccess`; `Lurkers` and the ghost peer use ENet directly, to control their address or to fall
 * silent.
 */
#include "net/transport/RelayServer.h"

#include "engine/core/Log.h"
#include "engine/core/Utc.h"
#include "net/transport/EnetHost.h"
#include "net/transport/UdpAccess.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace drennholt {
namespace {

using namespace protocol;
using enum ShutdownReason;

// The condition is tried before the clock is looked at, so it runs at least once, even with a
// timeout of 0. It may also do work on each try, such as pumping a host.
bool Eventually(const std::function<bool()>& condition, double timeout = 30) {
    for (const double start = MonotonicSeconds(); !condition();
         std::this_thread::sleep_for(std::chrono::milliseconds(2)))
        if (MonotonicSeconds() - start > timeout)
            return false;
    return true;
}

// Messages are compared in encoded form, so every field has to match. Others that come in the same
// batch are passed over and not kept for a later call.
bool Receives(RelayLink& link, const Message& message, double timeout = 30) {
    return Eventually([&] { return std::ranges::count(link.Receive(), Encode(message)) > 0; }, timeout);
}

std::optional<ShutdownReason> EndOf(RelayLink& link) {
    // Receiving comes before the question on each try, and what it returns is dropped: only the
    // end matters here.
    Eventually([&] { return link.Receive(), link.Ended().has_value(); });
    return link.Ended();
}

class RelayServerTest : public testing::Test {
protected:
    // Port 0 lets the system pick a free one, which `address` below then reads back for the
    // clients.
    explicit RelayServerTest(const ServerSettings& settings = {.listen = {"127.0.0.1", 0},
                                                               .maxConnectionsPerAddress = 2})
        : server(settings) {}

    std::unique_ptr<RelayLink> Connect(const std::vector<Message>& opening) {
        auto link = UdpAccess({.fallback = {"localhost", address.port}}).Connect("eu");
        for (const Message& message : opening)
            link->Send(Delivery::Reliable, Encode(message));
        return link;
    }

    // The order of these members matters. The address is known before the thread starts, and the
    // thread, declared last, is destroyed first: it is asked to stop and joined while the server
    // still exists.
    RelayServer server;
    const ServerAddress address = server.Address();
    std::jthread thread{[this](const std::stop_token& stop) {
        Log log({.terminalLevel = LogLevel::Silent});
        const Log::Scope scope(log);
        server.Run([&] { return stop.stop_requested(); });
    }};
};

TEST_F(RelayServerTest, APeerHearsWhyItWasDropped) {
    EXPECT_EQ(EndOf(*Connect({Hello{kVersion + 1}})), IncompatibleVersion);
    EXPECT_EQ(EndOf(*Connect({Voice{.sound = Bytes(kMaxBytesFromPeer)}})), BadMessage);
}

TEST_F(RelayServerTest, OneAddressGetsOnlySoManyConnections) {
    const std::vector<Message> opening{Hello{.region = "eu"}, EnterLobby{}};
    const auto first = Connect(opening);
    const auto second = Connect(opening);
    // Waiting for both lists makes sure that the two places are taken before the third connection
    // tries.
    ASSERT_TRUE(Receives(*first, RoomList{}) && Receives(*second, RoomList{}));

    EXPECT_EQ(EndOf(*Connect(opening)), ServerBusy);
    // Closing frees the place, so the same opening that was refused a moment ago now gets its
    // list.
    first->Close();
    EXPECT_EQ(EndOf(*first), Ok);
    EXPECT_TRUE(Receives(*Connect(opening), RoomList{}));
}

/// Peers from one address of the loopback that say hello and ask for the list, and then leave it to ENet's
/// pings to keep their connections alive.
class Lurkers {
public:
    Lurkers(const ServerAddress& server, const std::string& from, std::size_t count)
        : bound(EnetHost::Resolve(from, 0).value()), host(&bound, count, kMaxBytesFromRelay) {
        const ENetAddress to = EnetHost::Resolve(server.host, server.port).value();
        for (std::size_t each = 0; each < count; ++each)
            host.Connect(to);
    }

    // ENet answers and sends its pings only while its host is serviced, so a test has to keep
    // calling this for as long as the peers are to seem alive.
    void Pump() {
        host.Pump([this](const ENetEvent& event) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) {
                ENetPeer* peer = event.peer;
                EnetHost::Send({&peer, 1}, Delivery::Reliable, Encode(Hello{.region = "eu"}));
                EnetHost::Send({&peer, 1}, Delivery::Reliable, Encode(EnterLobby{}));
                ++connected;
            } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                // The server's reason travels as the number that ENet hands over with a
                // disconnect.
                ended.push_back(static_cast<ShutdownReason>(event.data));
            }
        });
        host.Flush();
    }

    /// How many were let in, and why those that ended did.
    std::size_t connected = 0;
    std::vector<ShutdownReason> ended;

private:
    // Declared before the host, whose constructor is given its address.
    ENetAddress bound;
    EnetHost host;
};

class CrowdedRelayServerTest : public RelayServerTest {
protected:
    // Two addresses with two connections each fill the server: 2 + 2 = 4.
    CrowdedRelayServerTest()
        : RelayServerTest({.listen = {"127.0.0.1", 0},
                           .maxConnections = 4,
                           .maxConnectionsPerAddress = 2,
                           .idleLimit = 1}) {}
};

// The first group tries three and the second two. One of the three is over its address's share,
// and the other four fill the server, so the next newcomer is refused although its own address has
// none. A refused peer counts as connected too, because it needs a connection to be told why.
TEST_F(CrowdedRelayServerTest, ANewcomerToAFullServerIsToldAndLurkersMakeWay) {
    Lurkers first(address, "127.0.0.2", 3);
    Lurkers second(address, "127.0.0.3", 2);
    const auto pump = [&] { first.Pump(), second.Pump(); };
    // One beyond an address's share is told so.
    ASSERT_TRUE(Eventually([&] { return pump(), first.connected == 3 && second.connected == 2; }, 10));
    ASSERT_TRUE(Eventually([&] { return pump(), first.ended.size() == 1; }, 10));
    EXPECT_EQ(first.ended[0], ServerBusy);

    // As is one beyond the server's, from any address.
    const std::vector<Message> opening{Hello{.region = "eu"}, EnterLobby{}};
    // `EndOf` blocks until the link ends, so it runs on another thread while this one goes on
    // pumping the lurkers.
    std::future<std::optional<ShutdownReason>> refused =
        std::async(std::launch::async, [&] { return EndOf(*Connect(opening)); });
    ASSERT_TRUE(Eventually(
        [&] { return pump(), refused.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 10));
    EXPECT_EQ(refused.get(), ServerBusy);

    // Those that only keep the line alive are dropped, and so make way.
    ASSERT_TRUE(Eventually([&] { return pump(), first.ended.size() == 3 && second.ended.size() == 2; }, 10));
    // The first group's three ends include the earlier refusal, so the reason is checked on the
    // second group, where both were dropped for being idle.
    EXPECT_EQ(std::ranges::count(second.ended, ConnectionLost), 2);
    EXPECT_TRUE(Receives(*Connect(opening), RoomList{}));
}

TEST_F(RelayServerTest, ALinkCountsWhatItCarriedWithEveryHeader) {
    const auto link = Connect({Hello{.region = "eu"}, EnterLobby{}});
    ASSERT_TRUE(Receives(*link, RoomList{}));
    const LinkTraffic before = link->Carried();
    // Beyond the messages themselves: ENet's headers, and IPv4's and UDP's 28 bytes for each datagram.
    EXPECT_GT(before.bytesUp, Encode(Hello{.region = "eu"}).size() + Encode(EnterLobby{}).size() + 28);
    EXPECT_GT(before.bytesDown, Encode(RoomList{}).size() + 28);

    const Bytes sound(300);
    link->Send(Delivery::Reliable, Encode(Voice{.sound = sound}));
    // Sends what is queued, so that the count read next includes it: at least 300 + 28 = 328 bytes
    // more.
    link->Flush();
    EXPECT_GE(link->Carried().bytesUp, before.bytesUp + sound.size() + 28);
}

using RelayServerSlow = RelayServerTest;

TEST_F(RelayServerSlow, APeerInALongFrameStaysWhileOneThatVanishesGoes) {
    const auto loader = Connect({Hello{.region = "eu"}, EnterLobby{}, CreateRoom{"Room"}});
    ASSERT_TRUE(Receives(*loader, RoomList{}));

    EnetHost ghost(nullptr, 1, kMaxBytesFromRelay);
    ENetPeer* peer = ghost.Connect(EnetHost::Resolve(address.host, address.port).value());
    ASSERT_TRUE(Eventually(
        [&] { return ghost.Pump([](const ENetEvent&) {}), peer->state == ENET_PEER_STATE_CONNECTED; }));
    EnetHost::Send({&peer, 1}, Delivery::Reliable, Encode(Hello{.region = "eu"}));
    EnetHost::Send({&peer, 1}, Delivery::Reliable, Encode(JoinRoom{"Room"}));
    // The hello and the request to join have to leave now, as the ghost's host is not serviced
    // again. From here on it acknowledges nothing, which to the server looks like a peer that
    // vanished.
    ghost.Flush();

    std::this_thread::sleep_for(std::chrono::seconds(10));
    // The ghost entered second, so it is player 2. With a timeout of 0 the news must already be
    // there after the ten seconds.
    EXPECT_TRUE(Receives(*loader, Frame{{PlayerLeft{2}}}, 0));
    EXPECT_FALSE(loader->Ended());
}

} // namespace
} // namespace drennholt
