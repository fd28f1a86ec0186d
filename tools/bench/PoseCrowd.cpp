/*
 * Brings simulated players into a server's rooms over one ENet host, then has them send poses in
 * turn and times the copies that reach their roommates. Connecting comes first, then one of the
 * two ways in, then the stream, as each step needs what the one before it set up. It all runs on
 * the caller's thread: sending, receiving and waiting share one loop round Pump, which takes in
 * the events.
 */
#include "bench/PoseCrowd.h"

#include "engine/core/Utc.h"
#include "net/transport/EnetHost.h"

#include <algorithm>
#include <array>
#include <thread>

namespace drennholt {

using namespace protocol;

namespace {

// In seconds, for each wait by itself: entering the relay waits once for every seat and once more
// at the end.
constexpr double kSetUpLimit = 20;
constexpr double kWaitForStragglers = 0.5;
constexpr std::chrono::microseconds kNap{200};

struct Player {
    ENetPeer* peer;
    int room;
    /// Counts from 1, as the relay does.
    PlayerId id;
    bool welcomed = false;
    std::uint8_t sequence = 0;
    // Send times by sequence number. The number is one byte and wraps from 255 to 0, so a slot
    // holds its time for 256 poses of this player.
    std::array<double, 256> sentAt{};
};

} // namespace

class PoseCrowd::Players {
public:
    Players(std::uint16_t port, int firstRoom, int rooms)
        : host(nullptr, rooms * kRoomSize, kMaxBytesFromRelay) {
        const ENetAddress server = EnetHost::Resolve("127.0.0.1", port).value();
        // With firstRoom 3, index 5 becomes seat 2 of room 4. Take relies on a room's players
        // standing side by side in seat order.
        for (int index = 0; index < rooms * kRoomSize; ++index)
            players.push_back({host.Connect(server), firstRoom + index / kRoomSize, 1 + index % kRoomSize});
        WaitUntilAll([](const Player& player) { return player.peer->state == ENET_PEER_STATE_CONNECTED; });
    }

    void EnterRelay() {
        // Seat by seat, so that each gets the id that it expects.
        for (PlayerId seat = 1; seat <= kRoomSize; ++seat) {
            for (Player& player : players) {
                if (player.id != seat)
                    continue;
                const std::string name = "Room " + std::to_string(player.room);
                Tell(player, Encode(Hello{.region = "eu"}));
                Tell(player, Encode(seat == 1 ? Message(CreateRoom{name}) : JoinRoom{name}));
                Tell(player, Encode(Frame{{Spawn{.object = {seat, 1}, .holder = seat, .poses = {{}}}}}));
            }
            // Later seats have not asked yet, so only the seats up to this one must be welcomed.
            WaitUntilAll([seat](const Player& player) { return player.id > seat || player.welcomed; });
        }
        WaitUntilAll(IsHeard);
    }

    void EnterForwarder() {
        for (Player& player : players) {
            Bytes room;
            // The forwarder reads any reliable message as a room number, so nothing else may go to
            // it reliably.
            WireWriter(room).Put(player.room);
            Tell(player, room);
        }
        WaitUntilAll(IsHeard);
    }

    Tally Stream(double seconds) {
        // The players take turns, evenly through each interval.
        const double turn = kPoseInterval / static_cast<double>(players.size());
        // At 20 poses a second, 500 players have turns of 0.1 ms: 5 seconds hold about 50,000
        // turns and 150,000 expected arrivals, three for each pose.
        const auto turns = static_cast<std::size_t>(seconds / turn);
        tally.expected = turns * (kRoomSize - 1);
        tally.delays.reserve(tally.expected);

        const double start = MonotonicSeconds();
        const auto elapsed = [start] { return MonotonicSeconds() - start; };
        // Each round sends every turn that has fallen due, so a late round catches up instead of
        // dropping poses.
        for (std::size_t next = 0; elapsed() < seconds + kWaitForStragglers; Pump())
            for (; next < turns && static_cast<double>(next) * turn <= elapsed(); ++next)
                SendPose(players[next % players.size()], elapsed());
        return std::move(tally);
    }

private:
    static bool IsHeard(const Player& player) {
        // Nothing waits to be sent, and no reliable data lacks an acknowledgement.
        return enet_list_empty(&player.peer->outgoingCommands) && player.peer->reliableDataInTransit == 0;
    }

    static void Tell(Player& player, ByteView message) {
        EnetHost::Send({&player.peer, 1}, Delivery::Reliable, message);
    }

    static void SendPose(Player& player, double time) {
        const auto angle = static_cast<float>(time);
        const TimedPose pose{.position = {20 * std::cos(angle), 1, 20 * std::sin(angle)},
                             .rotation = Euler(0, glm::degrees(angle), 0)};
        const PosePacket packet{player.id,
                                static_cast<std::uint32_t>(time * 1000),
                                ++player.sequence,
                                {{{player.id, 1}, 0, pose}}};
        player.sentAt[player.sequence] = MonotonicSeconds();
        EnetHost::Send({&player.peer, 1}, Delivery::Unreliable, Encode(packet));
    }

    void Pump() {
        host.Pump([this](const ENetEvent& event) {
            if (event.type == ENET_EVENT_TYPE_RECEIVE)
                Take(event.peer->incomingPeerID, Decode({event.packet->data, event.packet->dataLength}));
        });
        std::this_thread::sleep_for(kNap);
    }

    void Take(std::size_t receiver, const Message& message) {
        players[receiver].welcomed |= std::holds_alternative<Welcome>(message);
        if (const auto* packet = std::get_if<PosePacket>(&message)) {
            // Steps from the receiver's place to the sender's within the room: receiver 6 has id
            // 3, so a pose from id 1 belongs to player 6 + 1 - 3 = 4.
            const Player& sender = players.at(receiver + packet->sender - players[receiver].id);
            tally.delays.push_back(MonotonicSeconds() - sender.sentAt[packet->sequence]);
        }
    }

    void WaitUntilAll(const std::function<bool(const Player&)>& isReady) {
        for (const double start = MonotonicSeconds(); !std::ranges::all_of(players, isReady); Pump())
            if (MonotonicSeconds() - start > kSetUpLimit)
                throw std::runtime_error("The players did not all get into their rooms.");
    }

    EnetHost host;
    /// In the order of the host's peers.
    std::vector<Player> players;
    Tally tally;
};

PoseCrowd::PoseCrowd(Host host, std::uint16_t port, int firstRoom, int rooms)
    : players(std::make_unique<Players>(port, firstRoom, rooms)) {
    host == Host::Relay ? players->EnterRelay() : players->EnterForwarder();
}

// Defined here, where Players is complete, as unique_ptr needs to delete it.
PoseCrowd::~PoseCrowd() = default;

PoseCrowd::Tally PoseCrowd::Stream(double seconds) {
    return players->Stream(seconds);
}

} // namespace drennholt
