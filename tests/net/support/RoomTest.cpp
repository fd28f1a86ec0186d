/*
 * Runs the devices of a test and their network in lockstep on simulated time. `AddPeer` makes a
 * device with its own line, `Join` also brings it into the room, and the waiting methods all
 * advance through `RunFrames`, which steps the network before the peers.
 */
#include "net/support/RoomTest.h"

#include <algorithm>

namespace drennholt {

TestPeer::TestPeer(DeviceSettings settings, std::shared_ptr<MemoryNetwork::Line> line)
    : TestDevice(std::move(settings)), line(std::move(line)) {
    // The parameter of the same name has been moved from by now, so the member has to be named.
    Provide<RelayAccess>(this->line);
}

TestPeer& RoomTest::AddPeer() {
    TestPeer& peer = *peers.emplace_back(
        std::make_unique<TestPeer>(DeviceSettings{.seed = ++peersAdded}, network.AddLine(conditions)));
    peer.Do([&] {
        Equip(peer);
        peer.runner = NetworkRunner::Create();
    });
    return peer;
}

TestPeer& RoomTest::Join() {
    const bool isFirst = network.relay.RoomCount() == 0;
    TestPeer& peer = AddPeer();
    const auto request = peer.Do([&] {
        return isFirst ? peer.runner->CreateRoom({.name = kRoomName}) : peer.runner->JoinRoom(kRoomName);
    });
    EXPECT_EQ(EnumName(Await(request)), "Ok");

    // Peers that can't hear of the newcomer are passed over, or `Join` would wait for them until
    // its time ran out.
    const auto hasHeard = [&](const std::unique_ptr<TestPeer>& other) {
        return !other->runner || !other->runner->IsInRoom() || other->isStalled || other->line->isCut ||
               other->runner->Players().back() >= peer.runner->LocalPlayer();
    };
    EXPECT_TRUE(RunUntil([&] { return std::ranges::all_of(peers, hasHeard); }));
    return peer;
}

void RoomTest::Quit(TestPeer& peer) {
    std::erase_if(peers, [&](const auto& other) { return other.get() == &peer; });
}

void RoomTest::RunFrames(int count) {
    while (count-- > 0) {
        network.Step(TestDevice::kFrame);
        for (const auto& peer : peers)
            if (!peer->isStalled)
                peer->RunFrames();
    }
}

bool RoomTest::RunUntil(const std::function<bool()>& condition, double timeout) {
    for (const double end = network.Now() + timeout; !condition(); RunFrames())
        if (network.Now() > end)
            return false;
    return true;
}

} // namespace drennholt
