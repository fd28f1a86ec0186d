#include "net/support/ToyGame.h"

namespace drennholt {
namespace {

using namespace protocol;
using testing::ElementsAre;
using testing::IsEmpty;

// By the order of Toy's members.
constexpr std::uint8_t kCount = 0, kHealth = 1, kMood = 3, kLabel = 5;
constexpr std::uint8_t kAddRpc = 0, kRequestAddRpc = 1, kShoutRpc = 2, kReportRpc = 3;

/// What the relay has to let through, since only the game knows that it is wrong.
class ForgeryTest : public ToyTest {
protected:
    static constexpr PlayerId kForger = 2;

    void SetUp() override {
        victim = &Join();
        honest = Spawn(*victim, Crate());
        taken = Spawn(*victim, Crate());
        With(*victim, honest, [](Toy& toy) { toy.count = 1; });
        forger = network.AddLine()->Connect("eu");
        forger->Send(Delivery::Reliable, Encode(Hello{.region = "eu"}));
        forger->Send(Delivery::Reliable, Encode(JoinRoom{kRoomName}));
        Settle();
        With(*victim, honest, [](Toy& toy) { toy.NetObject()->AssignInputAuthority(kForger); });
        Forge({RequestAuthority{taken}});
        SettleAndForget();
    }

    void Forge(std::vector<Entry> entries) {
        forger->Send(Delivery::Reliable, Encode(Frame{std::move(entries)}));
    }

    TestPeer* victim = nullptr;
    std::unique_ptr<RelayLink> forger;
    NetworkId honest;
    NetworkId taken;
};

TEST_F(ForgeryTest, APeerPassesOverCallsAndValuesThatMakeNoSense) {
    const auto report = [&](Bytes arguments) {
        return Call{honest,  kReportRpc,          From::InputAuthority, To::StateAuthority,
                    kForger, std::move(arguments)};
    };
    Forge({
        Call{honest, kAddRpc, From::Anyone, To::All, kForger, EncodeValues(5)},
        Call{honest, kReportRpc, From::InputAuthority, To::All, kForger, EncodeValues(Toy::Mood::Calm, 1.0f)},
        Call{honest, 200, From::Anyone, To::All, kForger},
        Call{honest, kShoutRpc, From::Anyone, To::All, kForger, EncodeValues(std::string("\xff"))},
        report(EncodeValues(static_cast<Toy::Mood>(2), 1.0f)),
        report(EncodeValues(Toy::Mood::Calm, kInfinity)),
        report(EncodeValues(Toy::Mood::Calm)),
        report(EncodeValues(Toy::Mood::Calm, 1.0f, true)),
        Write{taken, kHealth, EncodeValues(std::nanf(""))},
        Write{taken, kMood, EncodeValues(static_cast<Toy::Mood>(9))},
        Write{taken, kLabel, EncodeValues(std::string("Too long"))},
        Write{taken, kCount, EncodeValues(3)},
        report(EncodeValues(Toy::Mood::Calm, 2.0f)),
    });
    Settle();
    EXPECT_THAT(TakeJournal(*victim), ElementsAre("Crate is Calm by 2", "Crate changed to 3"));

    // The relay keeps the nonsense for whoever comes next.
    Join();
    Settle();
    for (const auto& peer : peers) {
        const Toy& toy = *peer->Find<Toy>(taken);
        EXPECT_TRUE(toy.count == 3 && toy.health == 100 && toy.mood == Toy::Mood::Calm && toy.label->empty());
    }
}

TEST_F(ForgeryTest, AFloodOfRequestsCostsItsSenderTheConnectionAndNotWhoeverAnswersThem) {
    const Ref<Toy> toy = victim->Find<Toy>(honest);
    toy->onRequest = [&] { toy->AddRpc(1); };
    const Call request{honest, kRequestAddRpc, From::Anyone, To::StateAuthority, kForger, EncodeValues(1)};
    for (int frame = 0; frame < 600; ++frame, RunFrames())
        Forge(std::vector<Entry>(80, request));

    forger->Receive();
    EXPECT_EQ(forger->Ended(), ShutdownReason::Flooding);
    EXPECT_THAT(victim->runner->Players(), ElementsAre(1));
}

TEST_F(ForgeryTest, APeerMakesNothingOfASpawnThatDoesNotMatchItsKind) {
    const auto spawn = [](std::uint32_t serial, const char* name, std::size_t poses, std::size_t values) {
        return protocol::Spawn{.object = {kForger, serial},
                               .kind = NetworkTemplates::KindOf(name),
                               .holder = kForger,
                               .inputAuthority = 1,
                               .poses = std::vector<TimedPose>(poses),
                               .values = std::vector<Bytes>(values)};
    };
    // The last would pass for the victim's own character, were it not for claiming to be shared.
    Forge({spawn(1, "Dragon", 1, 6), spawn(2, "Crate", 1, 5), spawn(3, "Crate", 2, 6),
           spawn(4, "Avatar", 2, 6)});
    Settle();
    EXPECT_THAT(TakeJournal(*victim), IsEmpty());
    EXPECT_EQ(victim->scene.FindAll<Toy>().size(), 2);
}

} // namespace
} // namespace drennholt
