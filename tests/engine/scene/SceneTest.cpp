/*
 * Checks the life of objects and components: how they are built, switched, searched, moved, sent
 * messages, destroyed and replaced by loading a scene. Most tests hang Tracers on objects and
 * compare the trace, so they fix the order of callbacks as well as which ones come. Tests that
 * destroy things hold them by Ref, which turns empty when its target is gone. Callbacks may throw
 * or destroy their own object, and the world must stay whole through both.
 */
#include "Tracer.h"
#include "engine/scene/Singleton.h"

namespace drennholt {
namespace {

using SceneTest = TracedTest;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

TEST_F(SceneTest, ATemplateIsWiredWholeAndInactivePartsWait) {
    SceneObject& root = World().Instantiate({"a", [&](SceneObject& object) {
                                                 Trace(object);
                                                 Trace(object.AddChild("b"));
                                                 Trace(object.AddChild("c")).Object().SetActive(false);
                                                 trace += "wired ";
                                             }});
    // Callbacks wait until the whole template is wired, then Create goes to each active part
    // before Enable goes to the first. The inactive c gets neither until it is switched on.
    EXPECT_EQ(TakeTrace(), "wired a.Create b.Create a.Enable b.Enable ");

    root.FindChild("c")->SetActive(true);
    EXPECT_EQ(TakeTrace(), "c.Create c.Enable ");

    root.FindChild("b")->SetActive(false);
    root.SetActive(false);
    root.SetActive(true);
    // b was switched off by itself, so turning the root off and on passes it by.
    EXPECT_EQ(TakeTrace(), "b.Disable a.Disable c.Disable a.Enable c.Enable ");
}

TEST_F(SceneTest, ATemplateThatThrowsLeavesNothingBehind) {
    const Template broken{"a", [&](SceneObject& object) {
                              Trace(object.AddChild("b"));
                              throw std::runtime_error("no such model");
                          }};
    EXPECT_THROW(World().Instantiate(broken), std::runtime_error);
    EXPECT_EQ(World().ObjectCount(), 0u);

    // The failed template must not leave the world in its wiring state: new objects get their
    // callbacks at once again, and nothing of b turns up in the trace.
    Trace("c");
    EXPECT_EQ(trace, "c.Create c.Enable ");
}

TEST_F(SceneTest, DestroyingFromInsideAnyCallbackEndsEverythingOnce) {
    for (const char* call :
         {"Create", "Enable", "Start", "Tick", "PhysicsStep", "Frame", "LateFrame", "Disable", "Destroy"}) {
        SCOPED_TRACE(call);
        Ref<SceneObject> root;
        Ref<Tracer> sibling;
        World().Wire([&] {
            root = World().Create("root");
            Tracer& culprit = Trace(root->AddChild("a"));
            // The pointer is copied into the callback because the local reference is gone when
            // Wire returns, long before most of these calls come.
            culprit.on[call] = [&, self = &culprit] {
                if (root)
                    root->Destroy();
                // Adds to an object that is already going. The child must go too, or the count
                // below would not be 0.
                self->Object().AddChild("too late").Add<Probe>();
                EXPECT_EQ(self->name, "a") << "the caller's own memory lasts the frame";
            };
            sibling = Trace(root->AddChild("b"));
        });
        device->RunFrames();
        // Disable and Destroy do not come by themselves in a frame, so for those two the root
        // still stands here and removing the child sets them off.
        if (root)
            root->FindChild("a")->Destroy();

        EXPECT_FALSE(root);
        EXPECT_FALSE(sibling);
        EXPECT_EQ(World().ObjectCount(), 0u);
        const std::string ending = TakeTrace();
        EXPECT_THAT(ending, HasSubstr("a.Destroy"));
        // The first and last place it is found are the same, so it was called exactly once.
        EXPECT_EQ(ending.find("a.Destroy"), ending.rfind("a.Destroy"));
        device->RunFrames(2);
        EXPECT_EQ(TakeTrace(), "");
    }
}

TEST_F(SceneTest, AComponentCanGoWhileItsObjectStays) {
    Tracer& first = Trace("a");
    Ref<Tracer> second = first.Object().Add<Tracer>(trace, "b");
    first.on["Tick"] = [&] { second->Destroy(); };
    TakeTrace();

    device->RunFrames();
    // b goes during a's tick, at once, and gets no Tick of its own although the frame had yet to
    // reach it.
    EXPECT_EQ(trace, "a.Start b.Start a.Tick b.Disable b.Destroy a.PhysicsStep a.Frame a.LateFrame ");
    EXPECT_THAT(first.Object().GetAll<Tracer>(), ElementsAre(&first));
}

TEST_F(SceneTest, AnExceptionIsLoggedWithItsObjectAndTheFrameGoesOn) {
    // Using an empty Ref throws, which serves here as the exception.
    Trace(World().Create("Lab").AddChild("Lever")).on["Frame"] = [] { Ref<SceneObject>()->Destroy(); };
    Trace("b");
    device->RunFrames();
    EXPECT_TRUE(device->TakeError("Tracer on Lab/Lever: A reference was used"));
    // The failure costs just the one call: b still gets its Frame, and Lever itself its LateFrame.
    EXPECT_THAT(trace, HasSubstr("b.Frame Lever.LateFrame"));
}

// Not a Component, so that the searches below have to find one by another of its base classes.
struct Hurtable {
    virtual ~Hurtable() = default;
    int hits = 0;
};

struct Dummy : Component, Hurtable {
    Dummy() {
        // Ties a message name to a method. A method may take the object sent along or, like Poke,
        // nothing.
        Receive("Interaction", &Dummy::Interaction);
        Receive("Poke", &Dummy::Poke);
    }
    void Interaction(SceneObject* character) { user = character; }
    void Poke() { ++hits; }

    Ref<SceneObject> user;
};

TEST_F(SceneTest, SearchesSeeActiveObjectsInOrderOfCreation) {
    EXPECT_FALSE(World().Find<Hurtable>());
    std::vector<SceneObject*> objects;
    for (int index = 0; index < 5; ++index)
        objects.push_back(&World().Create("dummy").Add<Dummy>().Object());
    // Tags in reverse, so that a search in the order of tagging would give another result than one
    // in the order of creation.
    for (const int index : {4, 3, 2, 1, 0})
        objects[index]->SetTag("Enemy");
    objects[0]->SetActive(false);
    objects[1]->Destroy();
    // The new tag contains the old one, so a match on part of the name would wrongly find this
    // object as an enemy.
    objects[3]->SetTag("DeadEnemy");

    EXPECT_THAT(World().FindAllTagged("Enemy"), ElementsAre(objects[2], objects[4]));
    EXPECT_EQ(World().FindTagged("DeadEnemy"), objects[3]);
    EXPECT_EQ(World().Find<Hurtable>(), objects[2]->Get<Hurtable>());
    EXPECT_EQ(World().FindAll<Dummy>().size(), 3u);
    // Object 0 is inactive and counts here, while 1 is destroyed and does not.
    EXPECT_EQ(World().FindAll<Dummy>(Inactive::Include).size(), 4u);
}

TEST_F(SceneTest, AMessageReachesWhoeverReceivesItsName) {
    Dummy& dummy = World().Create("dummy").Add<Dummy>();
    SceneObject& player = World().Create("player");
    for (const char* message : {"Interaction", "Poke", "Unheard"})
        dummy.Object().Send(message, &player);
    EXPECT_EQ(dummy.user, &player);
    EXPECT_EQ(dummy.hits, 1);
}

TEST_F(SceneTest, PosesFollowTheParentAndSurviveReparenting) {
    SceneObject& body = World().Create("body", {10, 0, 0});
    SceneObject& hand = body.AddChild("arm").AddChild("hand", {0, 0, 1});
    int moves = 0;
    hand.moved.Connect(this, [&] { ++moves; });
    EXPECT_EQ(hand.Position(), Vec3(10, 0, 1));

    body.SetRotation(Euler(0, 90, 0));
    body.SetLocalScale(Vec3(2));
    // Two changes to the body, with no pose read between them, are one move for the hand.
    EXPECT_EQ(moves, 1);
    // The turn takes the hand's (0, 0, 1) to (1, 0, 0), the scale doubles it, and the body adds
    // 10.
    EXPECT_LT(Distance(hand.Position(), Vec3(12, 0, 0)), 1e-5f);
    EXPECT_THROW(body.SetParent(&hand), std::logic_error);

    hand.SetParent(nullptr);
    body.Destroy();
    // Leaving its parent keeps the hand's place, turn and scale: one step forward is still 2 along
    // x, from 12 to 14.
    EXPECT_LT(Distance(hand.ToWorld(kForward), Vec3(14, 0, 0)), 1e-5f);
}

struct Wallet : Component, Singleton<Wallet> {
    void OnCreate() override { BecomeLastingInstance(); }
};

TEST_F(SceneTest, ALoadReplacesAllButWhatIsKeptAndCanBeHeldBack) {
    for (const char* name : {"Splash", "Menu"})
        Scenes().Add({name, [this, name](Scene& scene) {
                          // Both scenes bring a Wallet, so loading the second puts a newcomer
                          // beside the lasting one.
                          scene.Create("Wallet").Add<Wallet>();
                          Trace(name);
                      }});
    Scenes().Load(0);
    device->RunFrames();
    const Ref<Wallet> wallet = Wallet::instance();

    const SceneLoad load = Scenes().Load("Menu");
    load.AllowActivation(false);
    device->RunFrames(5);
    // A load held back stops at 0.9, with nothing of the new scene created yet.
    EXPECT_EQ(load.Progress(), 0.9f);
    EXPECT_THAT(TakeTrace(), Not(HasSubstr("Menu")));

    load.AllowActivation(true);
    device->RunFrames();
    EXPECT_TRUE(load.IsDone());
    EXPECT_EQ(Scenes().ActiveIndex(), 1);
    EXPECT_THAT(trace,
                testing::StartsWith("Splash.Disable Splash.Destroy Menu.Create Menu.Enable Menu.Start"));
    // The Wallet of the first scene survives the load and the one from Menu gives way.
    EXPECT_THAT(World().FindAll<Wallet>(), ElementsAre(wallet.Get()));
}

TEST_F(SceneTest, ALoadThatCannotHappenEndsAsFailed) {
    // An unknown name fails at once, without a frame, whereas a scene that throws while it is
    // built fails in the next frame.
    EXPECT_TRUE(Scenes().Load("Nowhere").Failed());
    EXPECT_TRUE(device->TakeError("Nowhere"));

    const SceneLoad load =
        Scenes().Load(Scenes().Add({"Lab", [](Scene&) { throw std::runtime_error("lab.yaml:3"); }}));
    device->RunFrames();
    EXPECT_TRUE(load.IsDone() && load.Failed());
    EXPECT_TRUE(device->TakeError("Scene Lab: lab.yaml:3"));
}

} // namespace
} // namespace drennholt
