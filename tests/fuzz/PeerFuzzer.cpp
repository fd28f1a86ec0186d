#include "fuzz/Fuzzer.h"
#include "fuzz/Recording.h"

namespace drennholt {

namespace {

// The bits of a step's tag.
constexpr std::uint8_t kRunFrame = 1;
constexpr std::uint8_t kPlay = 2;

/// A relay that says whatever the fuzzer wants.
struct Puppet final : RelayAccess {
    struct Link final : RelayLink {
        explicit Link(Puppet& puppet) : puppet(puppet) {}

        void Send(protocol::Delivery /*delivery*/, ByteView /*message*/) override {}
        std::vector<Bytes> Receive() override { return std::exchange(puppet.lines, {}); }
        void Close() override {}
        std::optional<ShutdownReason> Ended() const override { return std::nullopt; }

        Puppet& puppet;
    };

    std::unique_ptr<RelayLink> Connect(const std::string& /*region*/) override {
        return std::make_unique<Link>(*this);
    }
    std::string DefaultRegion() const override { return "eu"; }

    std::vector<Bytes> lines;
};

/// The local player does a little of everything, in whatever state the session is in.
void Play(NetworkRunner& runner) {
    for (Toy* toy : World().FindAll<Toy>()) {
        if (!toy->IsSpawned())
            continue;
        toy->health = toy->fuse->RemainingSeconds();
        toy->ShoutRpc("hello");
        toy->Object().SetPosition(toy->Object().Position() + kUp);
        toy->NetObject()->ReleaseStateAuthority();
    }
    if (World().ObjectCount() < 16)
        runner.Spawn(Crate());
}

} // namespace

std::vector<Bytes> FuzzSeeds() {
    const Recording recording;
    return {recording.toPeer.begin(), recording.toPeer.end()};
}

void Fuzz(ByteView input) {
    Device device({.terminalLevel = LogLevel::Silent});
    const Device::Scope scope(device);
    const auto puppet = std::make_shared<Puppet>();
    device.Provide<RelayAccess>(puppet);
    InstallToys();
    NetworkRunner& runner = NetworkRunner::Create();
    runner.JoinLobby();
    runner.JoinRoom("Room");

    for (auto& [tag, message] : StepsOf(input)) {
        puppet->lines.push_back(std::move(message));
        if (tag & kRunFrame)
            device.Step(TestDevice::kFrame);
        if (tag & kPlay)
            Play(runner);
    }
    for (int frame = 0; frame < 4; ++frame)
        device.Step(Clock::kLongestFrame);

    // The frame swallows exceptions, and logs them as errors.
    if (device.log.ErrorCount() > 0)
        throw std::logic_error("A message made the peer log an error.");
}

} // namespace drennholt
