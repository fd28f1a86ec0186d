/*
 * Checks what sensors at a creature's eyes report as other creatures move, vanish or get hidden.
 * Each test gives one creature a sensor, places others around it and compares the detections,
 * which run from nearest to farthest and leave out the sensor's own creature.
 */
#include "engine/navigation/LineOfSightSensor.h"
#include "engine/physics/RigidBody.h"
#include "support/Scenery.h"

namespace drennholt {
namespace {

using SensorTest = DeviceTest;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr Layer kCreatures = Layer::FirstFree;

/// 2 m tall, and made of two colliders.
SceneObject& AddCreature(Vec3 feet) {
    SceneObject& creature = World().Create("Creature", feet);
    creature.SetLayer(kCreatures);
    creature.Add<RigidBody>(RigidBody::Motion::Kinematic);
    creature.AddChild("Body", kUp).Add<BoxCollider>(Vec3(1, 2, 1));
    creature.AddChild("Nose", kUp + kForward * 0.6f).Add<BoxCollider>(Vec3(0.2f));
    return creature;
}

TEST_F(SensorTest, RangeGivesWholeBodiesNearestFirstThroughWallsAndOnlyAsOftenAsSet) {
    auto& sensor = AddCreature({}).AddChild("Eyes", kUp).Add<RangeSensor>(10.0f, kCreatures);
    AddBox({0, 0, 2}, {20, 20, 0.2f});
    // The body is 1 m deep, so this creature's near face is 9.9 m off and within the 10 m range,
    // while the one at 10.6 begins only at 10.1 m.
    SceneObject& far = AddCreature({0, 0, 10.4f});
    SceneObject& near = AddCreature({0, 0, 5});
    SceneObject& beyond = AddCreature({0, 0, 10.6f});
    EXPECT_THAT(sensor.Detections(), ElementsAre(&near, &far));

    // The move goes unseen until 0.12 s have run, as the last scan still stands, yet a destroyed
    // creature leaves the list at once.
    beyond.SetPosition({3, 0, 0});
    near.Destroy();
    EXPECT_THAT(sensor.Detections(), ElementsAre(&far));
    device->Run(0.12);
    EXPECT_TRUE(sensor.Detects(beyond));
    sensor.SetEnabled(false);
    EXPECT_THAT(sensor.Detections(), IsEmpty());
}

TEST_F(SensorTest, SightNeedsTheMiddleOrTheHeadInTheConeAndUnhidden) {
    auto& sensor = AddCreature({}).AddChild("Eyes", kUp).Add<LineOfSightSensor>(10.0f, kCreatures);
    sensor.interval = 0;
    SceneObject& ahead = AddCreature({0, 0, 6});
    SceneObject& behind = AddCreature({0, 0, -7});
    EXPECT_THAT(sensor.Detections(), ElementsAre(&ahead, &behind));
    sensor.fieldOfView = 120;
    EXPECT_THAT(sensor.Detections(), ElementsAre(&ahead));

    // Seen from 1 m up, the 1.3 m counter covers the creature's middle, but the line to its head
    // clears the top.
    BoxCollider& counter = AddBlock({-2, 0, 4}, {2, 1.3f, 4.5f});
    EXPECT_TRUE(sensor.Detects(ahead));
    counter.Object().SetLocalScale({1, 3, 1});
    EXPECT_FALSE(sensor.Detects(ahead));
    counter.SetTrigger(true);
    EXPECT_TRUE(sensor.Detects(ahead));
}

} // namespace
} // namespace drennholt
