#pragma once

#include "net/support/ToyGame.h"

// An input of the network's fuzzers is a run of steps: a byte that says who or when, then a message.

namespace drennholt {

inline void AppendStep(Bytes& input, std::uint8_t tag, ByteView message) {
    WireWriter writer(input);
    writer.Put(tag);
    writer.Put(Bytes(message.begin(), message.end()));
}

inline std::vector<std::pair<std::uint8_t, Bytes>> StepsOf(ByteView input) {
    std::vector<std::pair<std::uint8_t, Bytes>> steps;
    try {
        for (WireReader reader(input); !reader.AtEnd();) {
            const auto tag = reader.Take<std::uint8_t>();
            steps.emplace_back(tag, reader.Take<Bytes>());
        }
    } catch (const ProtocolError&) {
        // The steps before a broken one still count.
    }
    return steps;
}

/// A short session of three peers in which every kind of message occurs.
class Recording : public ToyTest {
public:
    Recording() {
        TestPeer& first = Enter([](NetworkRunner& runner) { runner.CreateRoom({.name = kRoomName}); });
        first.Do([&] { first.runner->LoadScene(kYardScene); });
        RunFrames(5);
        const NetworkId crate = Spawn(first, Crate());
        TestPeer& second = Enter([](NetworkRunner& runner) { runner.JoinRoom(kRoomName); });
        Spawn(second, Avatar());
        TestPeer& third = Enter([](NetworkRunner& runner) { runner.JoinRoom(kRoomName); });

        With(first, crate, [&](Toy& toy) {
            toy.label = "Box";
            toy.fuse = TickTimer::After(1);
            toy.AddRpc(2);
            toy.NetObject()->AssignInputAuthority(2);
            toy.Object().Get<NetworkTransform>()->Teleport(kUp);
            toy.Object().SetPose(kForward, Euler(10, 20, 30));
            first.runner->SetSessionProperty("State", "Started");
            first.runner->SendVoice(Bytes{1, 2, 3});
        });
        RunFrames(5);
        With(second, crate, [](Toy& toy) { toy.NetObject()->RequestStateAuthority(); });
        With(second, crate, [](Toy& toy) { toy.ReportRpc(Toy::Mood::Angry, 1); });
        With(third, crate, [](Toy& toy) { toy.RequestAddRpc(3); });
        RunFrames(5);
        With(second, crate, [](Toy& toy) { toy.NetObject()->Despawn(); });
        Quit(first);
        RunFrames(5);
        peers.clear();
    }

    /// All that reached the relay, tagged with its sender.
    Bytes toRelay;
    /// All that reached each peer.
    std::array<Bytes, 3> toPeer;

private:
    void TestBody() override {}

    TestPeer& Enter(const std::function<void(NetworkRunner&)>& request) {
        const auto index = static_cast<std::uint8_t>(peers.size());
        TestPeer& peer = AddPeer();
        peer.line->sent.Connect(this,
                                [this, index](ByteView message) { AppendStep(toRelay, index, message); });
        peer.line->received.Connect(
            this, [this, index](ByteView message) { AppendStep(toPeer[index], 1, message); });
        peer.Do([&] {
            peer.runner->JoinLobby();
            request(*peer.runner);
        });
        RunFrames(5);
        return peer;
    }
};

} // namespace drennholt
