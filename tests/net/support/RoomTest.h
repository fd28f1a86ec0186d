#pragma once

#include "net/session/NetworkRunner.h"
#include "net/transport/MemoryNetwork.h"
#include "support/TestDevice.h"

namespace drennholt {

/// The worst line that a session has to work on.
inline constexpr LinkConditions kTerribleLine{.delay = 0.4, .jitter = 0.1, .loss = 0.25f, .duplicates = 0.1f};
/// As bad, with delays that range from none to the same half second: messages overtake each other all the
/// time, and one way is often quick while the other is slow.
inline constexpr LinkConditions kUnevenLine{.jitter = 0.5, .loss = 0.25f, .duplicates = 0.3f};

/// A device with a runner, and a line to the relay.
struct TestPeer : TestDevice {
    TestPeer(DeviceSettings settings, std::shared_ptr<MemoryNetwork::Line> line);

    /// This peer's copy of a networked object's component. Empty if it has none.
    template <class T>
    Ref<T> Find(NetworkId id) {
        for (NetworkObject* object : scene.FindAll<NetworkObject>(Inactive::Include))
            if (object->IsValid() && object->Id() == id)
                return object->Object().GetInChildren<T>(Inactive::Include);
        return {};
    }

    std::shared_ptr<MemoryNetwork::Line> line;
    Ref<NetworkRunner> runner;
    /// It runs no frames, as in a long load.
    bool isStalled = false;
};

/// A test with several devices on one in-memory network. No device is current: act through `peer.Do(...)`.
class RoomTest : public testing::Test, public Referable {
protected:
    static constexpr const char* kRoomName = "Test room";

    explicit RoomTest(LinkConditions conditions = {}, std::uint64_t seed = 1, const RelaySettings& relay = {})
        : network(seed, relay), conditions(conditions) {}

    /// Runs on each new device before its runner is made: the place for templates, scenes and services.
    virtual void Equip(TestPeer& /*peer*/) {}

    /// A peer whose runner has not been started.
    TestPeer& AddPeer();
    /// A peer that has entered the room, or made it if it is the first, and that everyone there knows of.
    TestPeer& Join();
    /// The peer's device quits, and is gone.
    void Quit(TestPeer& peer);

    /// Steps the network and every device.
    void RunFrames(int count = 1);
    void Run(double seconds) { RunFrames(RoundToInt(seconds / TestDevice::kFrame)); }
    /// False when the time runs out first.
    [[nodiscard]] bool RunUntil(const std::function<bool()>& condition, double timeout = 60);

    /// Runs until the operation is done, and throws if it never is.
    template <class T>
    T Await(const Operation<T>& operation) {
        std::ignore = RunUntil([&] { return operation.IsDone(); });
        return operation.Result();
    }

    MemoryNetwork network;
    /// For the lines of peers that are added from now on.
    LinkConditions conditions;
    std::vector<std::unique_ptr<TestPeer>> peers;

private:
    std::uint64_t peersAdded = 0;
};

} // namespace drennholt
