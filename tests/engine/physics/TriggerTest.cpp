/*
 * Builds small scenes of trigger volumes, characters and bodies, runs them on a test device and
 * compares the enter and exit events as text. AddZone hangs a Zone on a volume, which turns its
 * callbacks into lines such as "player enters bite" in the fixture's list. Step runs two frames
 * and hands that list over, so a test alternates between changing the scene and checking what the
 * change caused.
 */
#include "engine/physics/Listeners.h"
#include "engine/physics/RigidBody.h"
#include "support/Scenery.h"

namespace drennholt {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct Zone : Component, TriggerListener {
    void OnTriggerEnter(Collider& other) override { report(" enters ", other); }
    void OnTriggerExit(Collider& other) override { report(" leaves ", other); }

    // Has to be set before the first callback, since calling an empty std::function throws;
    // AddZone fills it as it adds the Zone.
    std::function<void(const char*, Collider&)> report;
};

class TriggerTest : public DeviceTest {
protected:
    BoxCollider& AddZone(const std::string& name, Vec3 center) {
        BoxCollider& volume = AddBox(center, Vec3(4));
        volume.SetTrigger(true);
        volume.Object().Add<Zone>().report = [this, name, &volume](const char* verb, Collider& other) {
            // Recorded before onEvent runs, so an event still counts when onEvent destroys an
            // object or throws.
            events.push_back(other.Object().name + verb + name);
            if (onEvent)
                onEvent(volume, other);
        };
        return volume;
    }

    static CharacterController& AddCharacter(const char* name, Vec3 position) {
        return World().Create(name, position).Add<CharacterController>();
    }

    std::vector<std::string> Step() {
        device->RunFrames(2);
        // Leaves the list empty, so a step never returns events of an earlier one.
        return std::exchange(events, {});
    }

    std::vector<std::string> events;
    std::function<void(Collider& volume, Collider& other)> onEvent;
};

TEST_F(TriggerTest, NoticesCharactersAndBodiesButNotSceneryTriggersOrIgnoredLayers) {
    BoxCollider& lab = AddZone("lab", {});
    lab.ignoredLayers = Layer::FirstFree;
    // The zones are 4 wide: lab spans x from -2 to 2 and hall from 1 to 5. Thus x = -1 is in lab
    // alone and x = 4 in hall alone.
    AddZone("hall", {3, 0, 0});
    AddFloor();
    SceneObject& copy = AddCharacter("copy", {-20, 0, 0}).Object();
    AddCharacter("ghost", {-1, 0, 0}).Object().SetLayer(Layer::FirstFree);
    SceneObject& enemy = World().Create("enemy", {-1, 0, 0});
    enemy.AddChild("head").Add<BoxCollider>();
    EXPECT_THAT(Step(), IsEmpty());

    // The collider was there all along; it counts once its parent has a body, and goes by the
    // child's name.
    enemy.Add<RigidBody>(RigidBody::Motion::Kinematic);
    EXPECT_THAT(Step(), ElementsAre("head enters lab"));
    copy.SetPosition({4, 0, 0});
    EXPECT_THAT(Step(), ElementsAre("copy enters hall"));
    copy.SetPosition({-1, 0, 0});
    EXPECT_THAT(Step(), ElementsAre("copy leaves hall", "copy enters lab"));
    // And again, on the way back and forth.
    copy.SetPosition({4, 0, 0});
    EXPECT_THAT(Step(), ElementsAre("copy leaves lab", "copy enters hall"));
    copy.SetPosition({-1, 0, 0});
    EXPECT_THAT(Step(), ElementsAre("copy leaves hall", "copy enters lab"));

    enemy.Destroy();
    // The copy stays within lab's old bounds, so its exit comes from the volume moving. The
    // destroyed enemy's head reports no exit.
    lab.Object().SetPosition({0, 50, 0});
    copy.SetPosition({-1, 0, 1});
    EXPECT_THAT(Step(), ElementsAre("copy leaves lab"));
}

TEST_F(TriggerTest, SwitchedOnItReportsWhatIsThereAndSwitchedOffItForgets) {
    AddCharacter("player", {});
    SceneObject& bite = AddZone("bite", {}).Object();
    EXPECT_THAT(Step(), ElementsAre("player enters bite"));
    bite.SetActive(false);
    EXPECT_THAT(Step(), IsEmpty());
    bite.SetActive(true);
    EXPECT_THAT(Step(), ElementsAre("player enters bite"));
}

TEST_F(TriggerTest, ACharacterThatIsOffKeepsItsVolumesAndReportsTheDifference) {
    SceneObject& lab = AddZone("lab", {}).Object();
    AddZone("level", {50, 0, 0});
    CharacterController& player = AddCharacter("player", {});
    Step();

    player.SetEnabled(false);
    // Still overlaps the player, so switching the player back on finds no difference to report.
    lab.SetPosition({0, 0.1f, 0});
    EXPECT_THAT(Step(), IsEmpty());
    player.SetEnabled(true);
    EXPECT_THAT(Step(), IsEmpty());

    player.SetEnabled(false);
    player.Object().SetPosition({50, 0, 0});
    EXPECT_THAT(Step(), IsEmpty());
    player.SetEnabled(true);
    EXPECT_THAT(Step(), ElementsAre("player leaves lab", "player enters level"));
}

TEST_F(TriggerTest, AListenerMayDestroyEitherSideOrThrow) {
    AddCharacter("first", {-1, 0, 0});
    AddCharacter("second", {1, 0, 0});
    AddZone("balloon", {});
    onEvent = [](Collider& volume, Collider&) { volume.Object().Destroy(); };
    // Both characters stand in the balloon, but the first event destroys it and the second is
    // never reported.
    EXPECT_EQ(Step().size(), 1);

    AddZone("pit", {});
    AddZone("other pit", {});
    onEvent = [](Collider&, Collider& other) {
        other.Object().Destroy();
        throw std::runtime_error("fell");
    };
    // Two pits and two characters make four pairs, yet destroying the character at each event
    // leaves two.
    EXPECT_EQ(Step().size(), 2);
    EXPECT_TRUE(device->TakeError("fell"));
    EXPECT_THAT(Step(), IsEmpty());
}

} // namespace
} // namespace drennholt
