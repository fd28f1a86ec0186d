/*
 * Loads the relay and then a bare forwarder with the same crowds of players, one server after the
 * other, and sets the relay's figures against the forwarder's. Each server runs on its own
 * jthread, which is handed to Load; Load brings in the crowds, streams from all of them at once
 * and works out its result when every stream has ended. The server object belongs to the caller
 * and outlives that thread, which is stopped and joined when the call is over.
 */
#include "bench/RelayBench.h"

#include "bench/PoseCrowd.h"
#include "engine/core/Log.h"
#include "net/transport/EnetHost.h"
#include "net/transport/RelayServer.h"

#include <pthread.h>

#include <algorithm>
#include <future>
#include <thread>

namespace drennholt {

namespace {

/// Threads of players, so that their own work does not count as the server's delay.
constexpr int kCrowds = 2;

/// The least that a server on ENet could do for these players, in the same loop as ours.
class Forwarder {
public:
    explicit Forwarder(const ServerSettings& settings)
        : address(EnetHost::Resolve(settings.listen.host, 0).value()),
          host(&address, settings.maxConnections, protocol::kMaxBytesFromPeer),
          roommates(settings.maxConnections) {}

    // The port that the system chose, as the address asked for port 0.
    std::uint16_t Port() const { return host->address.port; }

    void Run(const std::stop_token& stop) {
        host.Serve([&] { return !stop.stop_requested(); },
                   [this](const ENetEvent& event) {
                       if (event.type == ENET_EVENT_TYPE_RECEIVE)
                           Take(*event.peer, *event.packet);
                   });
    }

private:
    void Take(ENetPeer& sender, const ENetPacket& packet) {
        const ByteView bytes(packet.data, packet.dataLength);
        if (!(packet.flags & ENET_PACKET_FLAG_RELIABLE)) {
            EnetHost::Send(roommates[sender.incomingPeerID], protocol::Delivery::Unreliable, bytes);
            return;
        }
        // The third to join a room of A and B gets both as roommates, and each of them gets it.
        // The sender joins the list last, so it is not sent its own poses.
        std::vector<ENetPeer*>& room = rooms[WireReader(bytes).Take<int>()];
        roommates[sender.incomingPeerID] = room;
        for (const ENetPeer* other : room)
            roommates[other->incomingPeerID].push_back(&sender);
        room.push_back(&sender);
    }

    // Declared before the host, whose constructor takes a pointer to it.
    ENetAddress address;
    EnetHost host;
    std::map<int, std::vector<ENetPeer*>> rooms;
    std::vector<std::vector<ENetPeer*>> roommates;
};

struct Result {
    double delivered;
    double p99;
    double cpuSeconds;
};

// Time that this one thread has spent on a processor. The thread must not have been joined yet,
// since its clock is found through its handle.
double CpuSeconds(std::jthread& thread) {
    clockid_t clock{};
    timespec time{};
    pthread_getcpuclockid(thread.native_handle(), &clock);
    clock_gettime(clock, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

Result Load(PoseCrowd::Host host, std::uint16_t port, std::jthread server, const RelayBenchOptions& options) {
    const int rooms = options.players / PoseCrowd::kRoomSize;
    std::vector<std::unique_ptr<PoseCrowd>> crowds;
    for (int crowd = 0, first = 0; first < rooms; ++crowd) {
        // 250 rooms split into 125 and 125, and 3 into 1 and 2. The second crowd takes all that
        // are left, so the divisor never reaches zero; a single room makes a single crowd.
        const int count = std::max((rooms - first) / (kCrowds - crowd), 1);
        crowds.push_back(std::make_unique<PoseCrowd>(host, port, first, count));
        first += count;
    }

    // Read once everyone is in a room, so that the set-up is not counted.
    const double cpuBefore = CpuSeconds(server);
    std::vector<std::future<PoseCrowd::Tally>> streams;
    for (const auto& crowd : crowds)
        streams.push_back(std::async(std::launch::async, &PoseCrowd::Stream, crowd.get(), options.seconds));

    PoseCrowd::Tally total;
    for (auto& stream : streams) {
        const PoseCrowd::Tally tally = stream.get();
        total.expected += tally.expected;
        total.delays.insert(total.delays.end(), tally.delays.begin(), tally.delays.end());
    }
    const double cpuSeconds = CpuSeconds(server) - cpuBefore;
    if (total.delays.empty())
        throw std::runtime_error("No pose arrived.");

    std::ranges::sort(total.delays);
    // With 200 delays the percentile is the one at index 198. The index stays below the size for
    // any list that is not empty, hence the check above.
    return {static_cast<double>(total.delays.size()) / static_cast<double>(total.expected),
            total.delays[total.delays.size() * 99 / 100], cpuSeconds};
}

Result LoadRelay(const ServerSettings& settings, const RelayBenchOptions& options) {
    RelayServer server(settings);
    const auto run = [&](const std::stop_token& stop) {
        Log log({.terminalLevel = LogLevel::Warning});
        const Log::Scope scope(log);
        server.Run([&] { return stop.stop_requested(); });
    };
    const std::uint16_t port = server.Address().port;
    return Load(PoseCrowd::Host::Relay, port, std::jthread(run), options);
}

Result LoadForwarder(const ServerSettings& settings, const RelayBenchOptions& options) {
    Forwarder forwarder(settings);
    const auto run = [&](const std::stop_token& stop) { forwarder.Run(stop); };
    const std::uint16_t port = forwarder.Port();
    return Load(PoseCrowd::Host::Forwarder, port, std::jthread(run), options);
}

} // namespace

std::string MeasureRelay(const RelayBenchOptions& options) {
    ServerSettings settings{.listen = {"127.0.0.1", 0}};
    // All players come from the loopback address, so the limit for one address must not be lower
    // than the limit for all.
    settings.maxConnectionsPerAddress = settings.maxConnections;

    const Result relay = LoadRelay(settings, options);
    const Result bare = LoadForwarder(settings, options);
    return fmt::format(R"({{"players":{},"delivered":{:.5f},"p99_ms":{:.2f},"cpu_ratio":{:.2f},)"
                       R"("cpu_share":{:.2f},"bare_p99_ms":{:.2f}}})",
                       options.players / PoseCrowd::kRoomSize * PoseCrowd::kRoomSize, relay.delivered,
                       relay.p99 * 1000, relay.cpuSeconds / bare.cpuSeconds,
                       relay.cpuSeconds / options.seconds, bare.p99 * 1000);
}

} // namespace drennholt
