/*
 * Takes rooms of two or three simulated devices through scene changes and checks what each
 * device's toys noted and who holds state authority. A test acts on one peer through `Do`, `With`
 * or `Spawn`, then steps the shared network with `Settle`, `Await` or `RunFrames`, since nothing
 * reaches another peer until frames run. Players are numbered in the order in which they join, so
 * authority 1 is the first peer, usually called master, and 2 the second.
 */
#include "net/support/ToyGame.h"

namespace drennholt {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class RoomSceneTest : public AnyWeatherTest {
protected:
    static Operation<bool> Load(TestPeer& peer, int scene) {
        return peer.Do([&] { return peer.runner->LoadScene(scene); });
    }

    /// Holds up the peer's next scene load, until the result is allowed to go on.
    static SceneLoad HoldUpLoads(TestPeer& peer) {
        // This load is never allowed to finish by itself, so the one that the runner starts later
        // queues up behind it. A caller that drops the result leaves the peer loading for good.
        const SceneLoad blocker = peer.scenes.Load(kEmptyScene);
        blocker.AllowActivation(false);
        return blocker;
    }

    static std::vector<Toy*> Toys(TestPeer& peer) { return peer.scene.FindAll<Toy>(); }
};
IN_EVERY_WEATHER(RoomSceneTest);

TEST_P(RoomSceneTest, TheMasterLoadsForEveryoneAndHoldsTheScenesObjects) {
    TestPeer& master = Join();
    TestPeer& guest = Join();
    Spawn(guest, Avatar());
    SettleAndForget();
    // Both lines go into the journal of the device that is current when the signal fires, here the
    // guest's, so they fall into order with the toys' own notes.
    guest.runner->sceneLoadStarted.Connect(this, [] { Service<Journal>().lines.emplace_back("loading"); });
    guest.runner->sceneLoadDone.Connect(this, [] { Service<Journal>().lines.emplace_back("loaded"); });

    EXPECT_FALSE(Await(Load(guest, kYardScene)));
    EXPECT_FALSE(Await(Load(master, 7)));
    EXPECT_TRUE(master.TakeError("no scene with build index 7"));
    const Operation<bool> load = Load(master, kYardScene);
    EXPECT_TRUE(master.runner->IsSceneBusy());
    // The first load is still under way, so the second is turned down at once: the result is read
    // without running a frame.
    EXPECT_FALSE(Load(master, kEmptyScene).Result());
    // Made for a scene that the relay has already ended.
    Spawn(master, Crate());
    EXPECT_TRUE(Await(load));
    Settle();

    // The avatar goes before the load begins, and the crate leaves no line at all. That is why
    // three toys remain below: the gate and two lamps.
    EXPECT_THAT(TakeJournal(guest),
                ElementsAre("Avatar despawned", "loading", "loaded", "Gate spawned with 0",
                            "Lamp spawned with 0", "Lamp spawned with 0"));
    for (TestPeer* peer : {&master, &guest}) {
        ASSERT_EQ(Toys(*peer).size(), 3);
        for (const Toy* toy : Toys(*peer))
            EXPECT_EQ(toy->NetObject()->StateAuthority(), 1);
    }
}

TEST_P(RoomSceneTest, ALateJoinerGetsTheSceneAndAllThatLivesInItAsItIsNow) {
    TestPeer& master = Join();
    TestPeer& guest = Join();
    Await(Load(master, kYardScene));
    Settle();
    const NetworkId avatar = Spawn(guest, Avatar());
    const NetworkId gone = Spawn(guest, Crate());
    Settle();
    // The yard's toys come first, in the order in which the scene made them: 0 is the gate, 1 and
    // 2 are the lamps.
    master.Do([&] {
        Toys(master)[2]->count = 3;
        Toys(master)[1]->NetObject()->Despawn();
    });
    With(guest, gone, [](Toy& toy) { toy.NetObject()->Despawn(); });
    With(guest, avatar, [](Toy& toy) {
        toy.count = 8;
        toy.Object().SetPosition({1, 0, 2});
    });
    // The gate passes from player 1 to player 2, so the joiner can't get its authority right by
    // assuming the master's.
    guest.Do([&] { Toys(guest)[0]->NetObject()->RequestStateAuthority(); });
    Settle();

    // As the lobby does, before the joiner knows that there is a scene to load.
    TestPeer& joiner = AddPeer();
    joiner.runner->playerJoined.Connect(this, [&](PlayerId player) {
        if (player == joiner.runner->LocalPlayer())
            Spawn(joiner, Avatar());
    });
    joiner.Do([&] { joiner.runner->JoinRoom(kRoomName); });
    Settle();

    // The joiner's own early avatar goes when the scene loads. After that it sees only survivors,
    // with their present values and no "changed to" lines: one lamp with 3, the guest's avatar
    // with 8, and nothing of the other lamp or the crate.
    EXPECT_THAT(TakeJournal(joiner),
                ElementsAre("Avatar spawned with 0", "Avatar despawned", "Gate spawned with 0",
                            "Lamp spawned with 3", "Avatar spawned with 8"));
    EXPECT_EQ(joiner.runner->PlayerObject(2)->Object().Position(), Vec3(1, 0, 2));
    EXPECT_EQ(Toys(joiner)[0]->NetObject()->StateAuthority(), 2);
    for (const auto& peer : peers)
        EXPECT_EQ(Toys(*peer).size(), 3);
}

TEST_P(RoomSceneTest, MessagesWaitForASceneThatIsStillLoading) {
    TestPeer& master = Join();
    TestPeer& slow = Join();
    const SceneLoad blocker = HoldUpLoads(slow);
    Await(Load(master, kYardScene));
    RunFrames();
    master.Do([&] { Toys(master)[0]->AddRpc(1); });
    RunFrames();
    With(master, Spawn(master, Crate()), [](Toy& toy) { toy.ShoutRpc("is here"); });
    Settle();
    EXPECT_THAT(TakeJournal(slow), IsEmpty());

    blocker.AllowActivation(true);
    RunFrames(3);
    // What was held back is played in order: the gate spawns with 0 although the master's already
    // counts 1, then the call adds 1 to 0. Three frames are enough because everything had arrived
    // while the load was blocked.
    EXPECT_THAT(TakeJournal(slow), ElementsAre("Gate spawned with 0", "Lamp spawned with 0",
                                               "Lamp spawned with 0", "Gate adds 1 to 0",
                                               "Crate spawned with 0", "Crate is here", "Gate changed to 1"));
}

TEST_P(RoomSceneTest, IfTheMasterLeavesWhileLoadingTheNextOneSpawnsTheScene) {
    TestPeer& master = Join();
    TestPeer& heir = Join();
    TestPeer& third = Join();
    HoldUpLoads(master);
    Load(master, kYardScene);
    Settle();
    // The heir has loaded the scene, but its objects stay unspawned until a master has loaded it
    // too.
    EXPECT_FALSE(Toys(heir).at(0)->IsSpawned());

    Quit(master);
    Settle();
    for (TestPeer* peer : {&heir, &third}) {
        // One line for each of the gate and the two lamps: taking over spawns them once and notes
        // nothing else.
        EXPECT_EQ(TakeJournal(*peer).size(), 3);
        EXPECT_EQ(Toys(*peer).at(0)->NetObject()->StateAuthority(), 2);
    }
}

// The gate runs this routine itself, so it has to survive the shutdown for the second step to be
// reached. The runner is passed by value, which keeps the reference in the routine across the
// wait.
Routine LeaveForTheMenu(Ref<NetworkRunner> runner) {
    co_await runner->Shutdown();
    Scenes().Load(kEmptyScene);
}

TEST_P(RoomSceneTest, ASceneObjectOutlivesTheSessionThatItEnds) {
    TestPeer& master = Join();
    TestPeer& guest = Join();
    Await(Load(master, kYardScene));
    Spawn(master, Crate());
    Settle();
    master.Do([&] {
        Toy& gate = *Toys(master)[0];
        gate.count = 4;
        gate.StartRoutine(LeaveForTheMenu(master.runner));
        // The shutdown has taken effect before `StartRoutine` returns: the gate is no longer
        // spawned but keeps its 4, and of four toys the crate is gone.
        EXPECT_TRUE(!gate.IsSpawned() && gate.count == 4 && Toys(master).size() == 3);
    });
    Settle();
    EXPECT_EQ(master.scenes.ActiveIndex(), kEmptyScene);
    // The guest still has the crate, and the count set just before the shutdown has reached it.
    ASSERT_EQ(Toys(guest).size(), 4);
    EXPECT_TRUE(Toys(guest)[0]->count == 4 && Toys(guest)[0]->HasStateAuthority());
}

} // namespace
} // namespace drennholt
