#pragma once

#include "net/relay/Relay.h"
#include "net/transport/RelayLink.h"

namespace drennholt {

/// Single player: a link to a relay of its own, which answers at once and whose clock stays at 0.
class LocalLink final : public RelayLink, private RelayOutlet {
public:
    LocalLink() { relay.Connected(kOnlyPeer); }

    void Send(protocol::Delivery /*delivery*/, ByteView message) override {
        relay.Received(kOnlyPeer, message);
    }
    std::vector<Bytes> Receive() override { return std::exchange(answers, {}); }
    void Close() override { ending = ShutdownReason::Ok; }
    std::optional<ShutdownReason> Ended() const override { return ending; }

private:
    static constexpr ConnectionId kOnlyPeer = 0;

    void Send(std::span<const ConnectionId> /*receivers*/, protocol::Delivery /*delivery*/,
              ByteView message) override {
        answers.emplace_back(message.begin(), message.end());
    }
    void Drop(ConnectionId /*connection*/, ShutdownReason reason) override { ending = reason; }

    Relay relay{*this, {.maxPlayers = 1, .limitsRate = false}};
    std::vector<Bytes> answers;
    std::optional<ShutdownReason> ending;
};

} // namespace drennholt
