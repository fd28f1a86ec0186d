#include "net/support/ToyGame.h"

namespace drennholt {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class NetworkedTest : public AnyWeatherTest {
protected:
    void SetUp() override {
        holder = &Join();
        other = &Join();
        crate = Spawn(*holder, Crate());
        SettleAndForget();
    }

    TestPeer* holder = nullptr;
    TestPeer* other = nullptr;
    NetworkId crate;
};
IN_EVERY_WEATHER(NetworkedTest);

TEST_P(NetworkedTest, AFrameArrivesWholeAndEachBodySeesTheStateOfItsCall) {
    With(*holder, crate, [&](Toy& toy) {
        toy.count = 10;
        toy.AddRpc(1);
        toy.count = 20;
        toy.AddRpc(2);
        Spawn(*holder, Avatar());
        toy.ShoutRpc("is done");
    });
    ASSERT_TRUE(RunUntil([&] { return !other->Get<Journal>().lines.empty(); }));

    for (TestPeer* peer : {holder, other})
        EXPECT_THAT(TakeJournal(*peer),
                    ElementsAre("Crate adds 1 to 10", "Crate adds 2 to 20", "Avatar spawned with 0",
                                "Crate is done", "Crate changed to 22"));
}

TEST_P(NetworkedTest, ManyFramesArriveOnceAndInOrder) {
    for (int frame = 0; frame < 200; ++frame) {
        With(*holder, crate, [&](Toy& toy) { toy.ShoutRpc(std::to_string(frame)); });
        RunFrames();
    }
    Settle();
    EXPECT_EQ(TakeJournal(*other), TakeJournal(*holder));
}

TEST_P(NetworkedTest, ASpawnCarriesTheEndOfItsFrameAndThatIsNoChange) {
    NetworkId id;
    holder->Do([&] {
        const auto prepare = [](NetworkObject& object) { object.Object().Get<Toy>()->count = 1; };
        id = holder->runner->Spawn(Crate(), {}, kNoRotation, kNoPlayer, prepare)->Id();
    });
    With(*holder, id, [](Toy& toy) {
        toy.AddRpc(1);
        toy.count = 7;
        toy.label = "Box";
        toy.mood = Toy::Mood::Angry;
        toy.Object().SetPosition({1.2345f, 2, 3});
    });
    Settle();

    EXPECT_THAT(TakeJournal(*holder), ElementsAre("Crate spawned with 1", "Crate adds 1 to 1"));
    EXPECT_THAT(TakeJournal(*other), ElementsAre("Crate spawned with 7", "Crate adds 1 to 1"));
    const Ref<Toy> copy = other->Find<Toy>(id);
    EXPECT_TRUE(copy->count == 7 && copy->label == "Box" && copy->mood == Toy::Mood::Angry &&
                copy->health == 100);
    EXPECT_EQ(copy->Object().Position(), Vec3(1.2345f, 2, 3));
}

TEST_P(NetworkedTest, AWriteWithoutAuthorityLastsUntilTheNextFrame) {
    With(*other, crate, [](Toy& toy) {
        toy.count = 5;
        EXPECT_EQ(toy.count, 5);
    });
    RunFrames();
    EXPECT_EQ(other->Find<Toy>(crate)->count, 0);

    // Also from inside a frame, ahead of its callbacks.
    other->Do(
        [&] { World().Create("Meddler").Add<Probe>().onTick = [&] { other->Find<Toy>(crate)->count = 6; }; });
    Settle();
    EXPECT_EQ(holder->Find<Toy>(crate)->count, 0);
    EXPECT_THAT(TakeJournal(*other), IsEmpty());
    EXPECT_THAT(TakeJournal(*holder), IsEmpty());
}

TEST_P(NetworkedTest, CallbacksRunOnceAFrameOutsideTheWriteAndBeforeADespawn) {
    With(*holder, crate, [&](Toy& toy) {
        toy.count = 1;
        toy.count = 2;
        EXPECT_THAT(TakeJournal(*holder), IsEmpty());
    });
    Settle();
    With(*holder, crate, [](Toy& toy) {
        toy.count = 9;
        toy.count = 2;
    });
    Settle();
    With(*holder, crate, [](Toy& toy) {
        toy.count = 3;
        // As a mine does when it hears that it has gone off.
        toy.onCountChanged = [&toy] { toy.NetObject()->Despawn(); };
        toy.NetObject()->Despawn();
    });
    Settle();

    for (TestPeer* peer : {holder, other}) {
        EXPECT_THAT(TakeJournal(*peer),
                    ElementsAre("Crate changed to 2", "Crate changed to 3", "Crate despawned"));
        EXPECT_EQ(peer->scene.Find<Toy>(), nullptr);
    }
}

TEST_P(NetworkedTest, ACallFromOutsideItsSourcesDoesNothingAnywhere) {
    With(*other, crate, [](Toy& toy) {
        toy.AddRpc(1);
        toy.ReportRpc(Toy::Mood::Angry, 1);
        toy.NetObject()->Despawn();
        toy.NetObject()->AssignInputAuthority(2);
    });
    With(*holder, crate, [](Toy& toy) { toy.ReportRpc(Toy::Mood::Angry, 2); });
    Settle();
    EXPECT_THAT(TakeJournal(*holder), IsEmpty());

    With(*holder, crate, [](Toy& toy) { toy.NetObject()->AssignInputAuthority(2); });
    Settle();
    With(*other, crate, [](Toy& toy) { toy.ReportRpc(Toy::Mood::Angry, 3); });
    Settle();
    EXPECT_THAT(TakeJournal(*holder), ElementsAre("Crate is Angry by 3"));
    EXPECT_THAT(TakeJournal(*other), IsEmpty());
    EXPECT_FALSE(other->Logged(LogLevel::Warning, ""));
}

TEST_P(NetworkedTest, WhatCannotTravelIsRefusedAtItsSource) {
    With(*holder, crate, [](Toy& toy) {
        toy.ShoutRpc(std::string(511, 'x'));
        toy.health = std::nanf("");
        toy.mood = static_cast<Toy::Mood>(7);
        toy.ShoutRpc("\xff");
        toy.label = "Gro\u0308\u00dfe";
        toy.ShoutRpc(std::string(510, 'y'));
    });
    Settle();
    EXPECT_TRUE(holder->Logged(LogLevel::Warning, "512 bytes"));
    for (const char* culprit : {"health", "mood", "an RPC"})
        EXPECT_TRUE(holder->TakeError(culprit));

    for (TestPeer* peer : {holder, other}) {
        EXPECT_THAT(TakeJournal(*peer), ElementsAre("Crate " + std::string(510, 'y')));
        EXPECT_EQ(*peer->Find<Toy>(crate)->label, "Gro\u0308\u00df");
        EXPECT_EQ(peer->Find<Toy>(crate)->health, 100);
    }
}

TEST_P(NetworkedTest, OnlyChangesTravelAndDriftTravelsTwentyTimesASecond) {
    int frames = 0;
    holder->line->sent.Connect(this, [&](ByteView bytes) {
        frames += !std::holds_alternative<protocol::Ping>(protocol::Decode(bytes));
    });
    const Ref<Toy> toy = holder->Find<Toy>(crate);
    toy->onTick = [&] {
        toy->count = 1;
        toy->count = 0;
        toy->Object().SetPosition(toy->Object().Position());
    };
    Run(5);
    EXPECT_EQ(frames, 0);

    toy->onTick = [&] { toy->health -= 0.125f; };
    Run(5);
    EXPECT_NEAR(frames, 100, 2);
    toy->onTick = {};
    Settle();
    EXPECT_EQ(other->Find<Toy>(crate)->health, 62.5f);

    toy->count.TravelWithPoses();
    frames = 0;
    toy->onTick = [&] { ++toy->count; };
    Run(5);
    EXPECT_NEAR(frames, 100, 2);
    toy->onTick = {};
    Settle();
    EXPECT_EQ(other->Find<Toy>(crate)->count, toy->count);
}

TEST_P(NetworkedTest, AnExceptionInABodyCostsNothingElse) {
    other->Find<Toy>(crate)->onCountChanged = [] { throw std::runtime_error("a loose wire"); };
    With(*holder, crate, [](Toy& toy) {
        toy.count = 1;
        toy.NetObject()->Despawn();
    });
    Settle();
    EXPECT_TRUE(other->TakeError("a loose wire"));
    EXPECT_THAT(TakeJournal(*other), ElementsAre("Crate changed to 1", "Crate despawned"));
}

TEST_P(NetworkedTest, DestroyingASpawnedObjectDespawnsItButQuittingDoesNot) {
    const NetworkId kept = Spawn(*holder, Crate());
    With(*holder, crate, [](Toy& toy) { toy.Object().Destroy(); });
    Quit(*holder);
    Settle();
    EXPECT_FALSE(other->Find<Toy>(crate));
    EXPECT_TRUE(other->Find<Toy>(kept)->HasStateAuthority());
}

class SinglePlayerTest : public ToyTest {
protected:
    void SetUp() override {
        peer = &AddPeer();
        ASSERT_EQ(Await(peer->Do([&] { return peer->runner->StartSinglePlayer("Alone"); })),
                  ShutdownReason::Ok);
    }

    TestPeer* peer = nullptr;
};

TEST_F(SinglePlayerTest, ItIsARoomLikeAnyOtherWithoutANetwork) {
    EXPECT_TRUE(peer->runner->IsSinglePlayer() && peer->runner->IsMasterClient());
    EXPECT_TRUE(Await(peer->Do([&] { return peer->runner->LoadScene(kYardScene); })));
    const NetworkId avatar = Spawn(*peer, Avatar());
    With(*peer, avatar, [](Toy& toy) { toy.Object().Get<NetworkTransform>()->Destroy(); });
    RunFrames();
    With(*peer, avatar, [](Toy& toy) { toy.RequestAddRpc(4); });
    RunFrames();

    EXPECT_THAT(TakeJournal(*peer),
                ElementsAre("Gate spawned with 0", "Lamp spawned with 0", "Lamp spawned with 0",
                            "Avatar spawned with 0", "Avatar adds 4 to 0", "Avatar changed to 4"));
    EXPECT_EQ(peer->runner->LocalPlayerObject()->Id(), avatar);
    EXPECT_EQ(peer->line->up.messages, 0);

    // The menu is loaded past the runner, which runs on.
    peer->scenes.Load(kEmptyScene);
    Run(1);
    EXPECT_FALSE(peer->runner->LocalPlayerObject());
    Await(peer->Do([&] { return peer->runner->Shutdown(); }));
}

TEST_F(SinglePlayerTest, APauseStopsTicksAndSimulationTime) {
    const Ref<Toy> toy = peer->Find<Toy>(Spawn(*peer, Crate()));
    int ticks = 0;
    toy->onTick = [&] { ++ticks; };
    const double start = peer->runner->SimulationTime();
    const TickTimer timer = peer->Do([] { return TickTimer::After(1.1f); });
    const auto expired = [&] { return peer->Do([&] { return timer.Expired(); }); };

    Run(1);
    peer->clock.scale = 0;
    Run(5);
    peer->clock.scale = 1;
    RunFrames(5);
    EXPECT_FALSE(expired());
    RunFrames();
    EXPECT_TRUE(expired());
    EXPECT_EQ(ticks, 66);
    EXPECT_NEAR(peer->runner->SimulationTime() - start, 1.1, 1e-6);
}

TEST_F(SinglePlayerTest, MistakesOfTheGameAreNamed) {
    const Device::Scope scope(*peer);
    Toy& unspawned = *World().Instantiate(Crate()).Get<Toy>();
    const auto isNamed = testing::ThrowsMessage<std::logic_error>(
        testing::StrEq("Error when accessing Toy.count. Networked properties can only be accessed when "
                       "Spawned() has been called."));
    EXPECT_THAT([&] { return *unspawned.count; }, isNamed);
    EXPECT_THAT([&] { unspawned.count = 0; }, isNamed);
    unspawned.ShoutRpc("into the void");
    EXPECT_THAT(TakeJournal(*peer), IsEmpty());

    EXPECT_FALSE(peer->runner->Spawn({"Stranger", Crate().wire}));
    EXPECT_TRUE(peer->TakeError("Stranger cannot be spawned"));
    peer->runner->SetPlayerObject(*peer->runner->Spawn(Crate()));
    EXPECT_TRUE(peer->TakeError("not personal"));

    // The relay would drop a peer for one more.
    while (peer->runner->Spawn(Crate())) {
    }
    EXPECT_TRUE(peer->TakeError("more objects than one player may have"));
    Run(1);
    EXPECT_TRUE(peer->runner->IsRunning());
}

TEST_F(SinglePlayerTest, ASceneThatWasLoadedEarlierCanBeRegistered) {
    peer->scenes.Load(kYardScene);
    RunFrames(2);
    EXPECT_THAT(TakeJournal(*peer), IsEmpty());
    for (int times = 0; times < 2; ++times) {
        peer->Do([&] { peer->runner->RegisterSceneObjects(); });
        RunFrames();
    }
    EXPECT_EQ(TakeJournal(*peer).size(), 3);
}

} // namespace
} // namespace drennholt
