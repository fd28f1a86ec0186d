/*
 * Carries one connection to a relay server over ENet. The caller and a keeper thread share the
 * host, the peer and the message buffers under one mutex, and both drive the link through
 * `Service`. That waits for the address lookup, connects, pumps events into `Handle` and ends a
 * link that is silent or overfull. Messages gather in `unread` until `Receive` hands them over,
 * together with any ending.
 */
#include "net/transport/UdpAccess.h"

#include "engine/core/Utc.h"
#include "net/transport/EnetHost.h"

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <system_error>
#include <thread>

namespace drennholt {

using protocol::Delivery;

namespace {

constexpr std::chrono::milliseconds kKeeperInterval{100};
constexpr std::size_t kMaxUnreadBytes = 4 * protocol::kMaxBytesFromRelay;
/// What IPv4 and UDP put before each of ENet's datagrams.
constexpr std::uint64_t kDatagramHeaderBytes = 20 + 8;

/// The system's resolver cannot be interrupted, so nobody ever waits for its thread.
std::future<std::optional<ENetAddress>> ResolveInBackground(const ServerAddress& server) {
    // The lambda copies `server`, because the detached thread may outlive the link and the
    // directory that the address came from.
    std::packaged_task task([server] { return EnetHost::Resolve(server.host, server.port); });
    auto result = task.get_future();
    std::thread(std::move(task)).detach();
    // A future from a packaged task does not block when destroyed, unlike one from `std::async`,
    // so a link can go away while its lookup still runs.
    return result;
}

class UdpLink final : public RelayLink {
public:
    explicit UdpLink(const ServerAddress& server) {
        // Starting either thread can throw `std::system_error`. The link is then still
        // constructed, but already ended, and the caller learns of it after the next `Receive`.
        try {
            host.emplace(nullptr, 1, protocol::kMaxBytesFromRelay);
            address = ResolveInBackground(server);
            keeper = std::jthread([this](const std::stop_token& stop) { KeepAlive(stop); });
        } catch (const std::system_error&) {
            ending = ShutdownReason::ServerUnreachable;
        }
    }

    ~UdpLink() override {
        // Assigning an empty thread asks the keeper to stop and joins it. Nothing else uses the
        // members after that, so the rest needs no lock.
        keeper = {};
        if (peer && !ending) {
            // `End` disconnects at once and discards what ENet has queued, so the last messages
            // must be flushed first.
            host->Flush();
            End(ShutdownReason::Ok);
        }
    }

    void Send(Delivery delivery, ByteView message) override {
        const std::scoped_lock lock(mutex);
        // Until the connection stands, reliable messages wait in `early` and others are dropped.
        if (connected)
            EnetHost::Send({&peer, 1}, delivery, message);
        else if (delivery == Delivery::Reliable)
            early.emplace_back(message.begin(), message.end());
    }

    void Flush() override {
        const std::scoped_lock lock(mutex);
        if (!ending)
            host->Flush();
    }

    std::vector<Bytes> Receive() override {
        const std::scoped_lock lock(mutex);
        Service();
        receivedAt = MonotonicSeconds();
        // Copied after `Service` and in the same call that returns `unread`, so the caller sees
        // the ending no earlier than the messages that came before it.
        reportedEnding = ending;
        unreadBytes = 0;
        return std::exchange(unread, {});
    }

    void Close() override {
        const std::scoped_lock lock(mutex);
        // ENet delivers what is queued before a later disconnect, so `ending` stays unset here
        // until an event or a failure sets it. With no connection there is nothing to wait for.
        if (connected)
            enet_peer_disconnect_later(peer, 0);
        else
            End(ShutdownReason::Ok);
    }

    std::optional<ShutdownReason> Ended() const override { return reportedEnding; }

    LinkTraffic Carried() const override {
        const std::scoped_lock lock(mutex);
        if (!host)
            return {};
        // ENet counts only the UDP payload, so each datagram's 28 header bytes are added: 10
        // datagrams with 1000 bytes in all count as 1280.
        const ENetHost& counts = *(*host).operator->();
        return {counts.totalSentData + kDatagramHeaderBytes * counts.totalSentPackets,
                counts.totalReceivedData + kDatagramHeaderBytes * counts.totalReceivedPackets,
                counts.totalSentPackets, counts.totalReceivedPackets};
    }

private:
    /// Answers the server while the game is busy with one long frame.
    void KeepAlive(const std::stop_token& stop) {
        std::condition_variable_any sleep;
        std::unique_lock lock(mutex);
        // The wait releases the mutex, so the caller can work between rounds. A timeout returns
        // false and runs the body with the lock held; a stop request wakes it early and ends the
        // loop.
        while (!sleep.wait_for(lock, stop, kKeeperInterval, [&] { return stop.stop_requested(); })) {
            // Counted from the last `Receive`. Up to one interval the caller is servicing the link
            // itself; beyond `kLongestStall` the link is given up.
            const std::chrono::duration<double> stall(MonotonicSeconds() - receivedAt);
            if (stall.count() > protocol::kLongestStall)
                End(ShutdownReason::ConnectionLost);
            else if (stall > kKeeperInterval)
                Service();
        }
    }

    void Service() {
        if (ending || (!peer && !ConnectOnceResolved()))
            return;
        host->Pump([this](const ENetEvent& event) { Handle(event); });

        // The smaller time counts, so a server is lost only when nothing has been heard and
        // something has gone unacknowledged for longer than the limit. If an event has just ended
        // the link, `connected` is false and the peer is not consulted.
        if (unreadBytes > kMaxUnreadBytes ||
            (connected && std::min(MonotonicSeconds() - heardAt, host->SecondsUnacknowledged(*peer)) >
                              protocol::kSilenceLimit))
            End(ShutdownReason::ConnectionLost);
    }

    bool ConnectOnceResolved() {
        // `get` empties the future, so this must not run again after it. That holds because every
        // path from there sets `peer` or `ending`, and `Service` checks both first.
        if (address.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return false;
        if (const auto resolved = address.get())
            peer = host->Connect(*resolved);
        if (!peer)
            End(ShutdownReason::ServerUnreachable);
        return peer != nullptr;
    }

    void Handle(const ENetEvent& event) {
        heardAt = MonotonicSeconds();
        if (event.type == ENET_EVENT_TYPE_CONNECT) {
            // Set before the early messages go out in their original order, so later calls to
            // `Send` go straight to ENet, behind them.
            connected = true;
            for (const Bytes& message : std::exchange(early, {}))
                EnetHost::Send({&peer, 1}, Delivery::Reliable, message);
        } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            unread.emplace_back(event.packet->data, event.packet->data + event.packet->dataLength);
            // The size of the container is counted too, so that a flood of empty messages also
            // reaches the limit.
            unreadBytes += sizeof(Bytes) + event.packet->dataLength;
        } else {
            // The number comes from the other side, so it is used only if it is a known reason.
            // Before a connection, any disconnect means the server was not reached.
            const auto reason = static_cast<ShutdownReason>(event.data);
            End(!connected ? ShutdownReason::ServerUnreachable
                           : (IsSound(reason) ? reason : ShutdownReason::ConnectionLost));
        }
    }

    void End(ShutdownReason reason) {
        // The first reason stands; later calls change nothing and do not touch the peer again.
        if (ending)
            return;
        ending = reason;
        connected = false;
        if (peer)
            enet_peer_disconnect_now(peer, 0);
    }

    mutable std::mutex mutex;
    std::optional<EnetHost> host;
    std::future<std::optional<ENetAddress>> address;
    ENetPeer* peer = nullptr;
    bool connected = false;
    /// Sent before there was a connection.
    std::vector<Bytes> early;
    std::vector<Bytes> unread;
    std::size_t unreadBytes = 0;
    double heardAt = 0;
    double receivedAt = MonotonicSeconds();
    std::optional<ShutdownReason> ending;
    // Written only by `Receive` and not by the keeper, which is why `Ended` reads it without the
    // lock.
    std::optional<ShutdownReason> reportedEnding;
    // Declared last, so that it is destroyed, and thereby joined, before the members its thread
    // uses.
    std::jthread keeper;
};

} // namespace

std::unique_ptr<RelayLink> UdpAccess::Connect(const std::string& region) {
    return std::make_unique<UdpLink>(directory.AddressOf(region));
}

} // namespace drennholt
