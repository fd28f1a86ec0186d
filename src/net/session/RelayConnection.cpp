/*
 * Runs one link to a relay from the greeting to the end. Flush adds the pings that are due, and
 * Receive feeds their answers to `clock`, hands on the other messages and checks the limits on
 * waiting. Every end goes through Fail, so `link` is null just when `ending` is set.
 */
#include "net/session/RelayConnection.h"

#include "engine/scene/Device.h"
#include "net/transport/LocalLink.h"

namespace drennholt {

using namespace protocol;

namespace {

constexpr double kFirstContactLimit = 9;
constexpr double kClosingLimit = 3;

// Pings come thick at first, so that the clock is right by the time that a game begins.
constexpr double kEagerPeriod = 3;
constexpr double kEagerPingInterval = 0.1;
constexpr double kPingInterval = 1;

} // namespace

std::shared_ptr<RelayConnection> RelayConnection::ToRegion(RelayAccess& access, const std::string& region) {
    return std::make_shared<RelayConnection>(access.Connect(region), region, false);
}

std::shared_ptr<RelayConnection> RelayConnection::ToSelf() {
    return std::make_shared<RelayConnection>(std::make_unique<LocalLink>(), "local", true);
}

RelayConnection::RelayConnection(std::unique_ptr<RelayLink> link, std::string region, bool isLocal)
    : link(std::move(link)), region(std::move(region)), isLocal(isLocal), openedAt(Time().UnscaledNow()) {
    // The parameter `region` has been moved from by now, so the member is read.
    Send(Hello{.region = this->region});
}

void RelayConnection::Send(Delivery delivery, ByteView message) {
    if (!ending && !closingSince)
        link->Send(delivery, message);
}

void RelayConnection::Flush() {
    const double now = Time().UnscaledNow();
    if (!isLocal && now >= nextPing) {
        nextPing = now + (now - openedAt < kEagerPeriod ? kEagerPingInterval : kPingInterval);
        Send(Delivery::Unreliable, Encode(Ping{now}));
    }
    if (link)
        link->Flush();
}

std::vector<Message> RelayConnection::Receive() {
    std::vector<Message> messages;
    if (ending)
        return messages;
    // Comes before the pongs, because `clock` measures their round trips up to the time set here.
    clock.Advance(LocalNow());
    try {
        for (const Bytes& bytes : link->Receive()) {
            heard = true;
            Message message = Decode(bytes);
            if (const auto* pong = std::get_if<Pong>(&message))
                clock.Take(*pong);
            else
                messages.push_back(std::move(message));
        }
    } catch (const ProtocolError& error) {
        LogWarning("Network: the relay sent {}.", error.what());
        // What was decoded before the bad message is still handed on.
        Fail(ShutdownReason::BadMessage);
        return messages;
    }

    const double now = Time().UnscaledNow();
    // Looked at first, so that a link that ends after Close counts as `Ok`, whatever reason it
    // gives.
    if (closingSince && (link->Ended() || now - *closingSince > kClosingLimit))
        Fail(ShutdownReason::Ok);
    else if (link->Ended())
        Fail(*link->Ended() == ShutdownReason::Ok ? ShutdownReason::ConnectionLost : *link->Ended());
    else if (!heard && now - openedAt > kFirstContactLimit)
        Fail(ShutdownReason::ServerUnreachable);
    return messages;
}

void RelayConnection::Close() {
    if (ending || closingSince)
        return;
    closingSince = Time().UnscaledNow();
    link->Close();
    link->Flush();
}

void RelayConnection::Fail(ShutdownReason reason) {
    // A later failure does not replace the first reason.
    if (!ending)
        ending = reason;
    link.reset();
}

double RelayConnection::LocalNow() const {
    // Must be the clock that stamps the pings, or round trips would come out wrong. A local relay
    // gets no pings, so its time can follow the game's.
    return isLocal ? Time().Now() : Time().UnscaledNow();
}

} // namespace drennholt
