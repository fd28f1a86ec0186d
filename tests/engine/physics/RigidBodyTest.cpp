/*
 * Checks how bodies fall, sleep, wake, collide, hang on joints and answer impulses, and how their
 * motion looks between fixed steps. Crates are dropped or thrown on simple scenery, the device
 * runs for a set time or until a condition holds, and the outcome is compared with values worked
 * out by hand. Contacts reach the tests through a component that passes them to a function. The
 * last test compares whole devices, whose worlds and random numbers must stay apart.
 */
#include "engine/physics/RigidBody.h"

#include "engine/physics/Joint.h"
#include "engine/physics/Listeners.h"
#include "engine/physics/Queries.h"
#include "engine/physics/SphereCollider.h"
#include "support/Scenery.h"

namespace drennholt {
namespace {

using RigidBodyTest = DeviceTest;

// Hands each contact to a function that a test supplies. It must be set before a step can bring a
// contact, because calling an empty std::function throws.
struct Bumper : Component, ContactListener {
    void OnContact(Collider& other, std::span<const ContactPoint> points) override {
        onContact(other, points);
    }

    std::function<void(Collider&, std::span<const ContactPoint>)> onContact;
};

/// As with an item, the object is at the bottom of its shape.
RigidBody& AddCrate(Vec3 position, float size = 0.2f) {
    SceneObject& crate = World().Create("Crate", position);
    // The collider sits on a child, so tests that change its layer look for it below the crate,
    // while the body is on the crate itself.
    crate.AddChild("Shape", kUp * size / 2.0f).Add<BoxCollider>(Vec3(size));
    return crate.Add<RigidBody>();
}

TEST_F(RigidBodyTest, FallsReportsItsLandingSleepsAndWakesWhenTheFloorGoes) {
    BoxCollider& floor = AddFloor();
    RigidBody& crate = AddCrate({3, 1, 0});
    std::optional<ContactPoint> contact;
    crate.Object().Add<Bumper>().onContact = [&](Collider& other, std::span<const ContactPoint> points) {
        EXPECT_EQ(&other, &floor);
        contact = points.front();
    };

    ASSERT_TRUE(device->RunUntil([&] { return contact.has_value(); }));
    // A fall of 1 m takes the root of 2 / 9.81, about 0.45 s; the margin allows for a few steps.
    EXPECT_NEAR(Time().Now(), std::sqrt(2 / 9.81), 0.04);
    EXPECT_THAT(contact->normal, IsWithin(0.01f, kUp));
    EXPECT_NEAR(contact->point.y, 0, 0.001f);

    ASSERT_TRUE(device->RunUntil([&] { return crate.IsSleeping(); }));
    EXPECT_THAT(crate.Object().Position(), IsWithin(0.03f, Vec3(3, 0, 0)));
    EXPECT_EQ(Raycast({3, 5, 0}, -kUp)->collider->Body(), &crate);

    // The crate is asleep by now, so it falls only if losing its support wakes it. A second of
    // free fall is about 4.9 m.
    floor.Object().Destroy();
    device->Run(1);
    EXPECT_LT(crate.Object().Position().y, -4);
}

TEST_F(RigidBodyTest, FreezesThawsAndTeleports) {
    RigidBody& crate = AddCrate({0, 10, 0});
    SceneObject& parent = World().Create("Parent");
    crate.Object().SetParent(&parent);
    device->Run(0.5);

    crate.SetKinematic(true);
    // Neither this impulse nor the speed of the earlier fall may come back when the body is freed:
    // the height at the end has to be the one it is teleported to.
    crate.AddImpulse(kUp);
    const Vec3 frozenAt = crate.Object().Position();
    device->Run(0.5);
    EXPECT_EQ(crate.Object().Position(), frozenAt);

    crate.SetKinematic(false);
    crate.useGravity = false;
    crate.mass = 2;
    // An impulse of 6 on a mass of 2 gives 3 m/s, hence 3 m in the 60 frames after the teleport,
    // which keeps the velocity. Moving the parent must not drag the simulated body along, so z
    // stays 0.
    crate.AddImpulse({6, 0, 0});
    device->RunFrames();
    crate.Object().SetPosition({0, 20, 0});
    device->RunFrames(30);
    parent.SetPosition({0, 0, 9});
    device->RunFrames(30);
    EXPECT_THAT(crate.Object().Position(), IsWithin(0.06f, Vec3(3, 20, 0)));
}

TEST_F(RigidBodyTest, GlidesBetweenFixedStepsWhileTicksSeeTheTruePose) {
    RigidBody& crate = AddCrate({});
    crate.useGravity = false;
    crate.SetVelocity({6, 0, 0});
    int ticks = 0;
    crate.Object().Add<Probe>().onTick = [&] {
        // At 6 m/s a step of a sixtieth of a second is 0.1 m, and a tick must see exactly that.
        EXPECT_NEAR(crate.Object().Position().x, 0.1f * ticks++, 1e-4f);
    };
    device->RunFrames(2);

    for (int frame = 0; frame < 20; ++frame) {
        const float before = crate.Object().Position().x;
        // Frames shorter than a step still have to show 0.042 m of travel each, so outside of
        // ticks the position is a blend and not the last step's.
        device->RunFrames(1, 0.007);
        EXPECT_NEAR(crate.Object().Position().x - before, 6 * 0.007f, 1e-4f);
    }
}

TEST_F(RigidBodyTest, AnExplosionFadesWithDistanceAndThrowsNothingThroughThinWalls) {
    AddTerrain({-8, 0, -8}, 4, 4, [](float, float) { return 0.0f; });
    AddBox({0, 3, 0}, {16, 0.02f, 16});
    for (const float yaw : {0.0f, 90.0f, 180.0f, 270.0f})
        AddBox(Euler(0, yaw, 0) * kForward * 7.0f, {16, 8, 0.02f}, Euler(0, yaw, 0));

    RigidBody& near = AddCrate({3, 0.9f, 0});
    RigidBody& beyond = AddCrate({6.5f, 0, 0});
    for (RigidBody* crate : {&near, &beyond})
        crate->AddExplosionImpulse(70, kUp, 6, 4);
    // The crate's centre is 3 m from the blast, half the radius of 6, so half of 70 is left, 35.
    // For the direction the blast counts as 4 m lower, which gives (3, 4) / 5 and so 21 sideways
    // and 28 up. The other crate is beyond the radius and gets nothing.
    EXPECT_THAT(near.Velocity(), IsWithin(0.01f, Vec3(21, 28, 0)));
    EXPECT_EQ(beyond.Velocity(), Vec3(0));

    for (int i = 0; i < 60; ++i) {
        const Vec3 place = Horizontal(Rng().InsideUnitSphere()) * 5.0f + kUp * Rng().Range(0.0f, 2.0f);
        // Near the blast a small crate can reach almost 70 m/s, more than a metre per step,
        // against walls and a ceiling only 0.02 m thick.
        AddCrate(place, Rng().Range(0.04f, 0.4f)).AddExplosionImpulse(70, kUp, 6, 1);
    }
    device->Run(4);
    for (const RigidBody* crate : World().FindAll<RigidBody>())
        EXPECT_TRUE((Bounds{{-7.1f, -0.1f, -7.1f}, {7.1f, 3, 7.1f}}.Contains(crate->Object().Position())));
}

TEST_F(RigidBodyTest, PassesThroughIgnoredLayersAndRestsOnKinematicThingsAndItsOwnHull) {
    AddFloor();
    AddBlock({-9, 0, -1}, {9, 1, 1}).Object().Add<RigidBody>(RigidBody::Motion::Kinematic);
    RigidBody& ghost = AddCrate({-2, 2, 0});
    // On this layer the crate meets scenery but not bodies, so it drops through the kinematic
    // block, whose top is at 1 m, down to the floor.
    ghost.Object().GetInChildren<Collider>()->Object().SetLayer(Layer::Ragdoll);
    SceneObject& ball = World().Create("Ball", {2, 2, 0});
    ball.Add<RigidBody>();
    ball.Add<SphereCollider>(0.25f);
    // Only the middle point of the grid is raised, which makes a low pyramid. The hull closes it
    // with a flat base level with the origin, so it comes to rest with its origin on the block's
    // top.
    SceneObject& lump = AddTerrain({4, 2, 0}, 2, 0.2f, [](float x, float z) {
                            return x == 0.2f && z == x ? 0.2f : 0;
                        }).Object();
    lump.Add<RigidBody>();

    device->Run(3);
    EXPECT_NEAR(ghost.Object().Position().y, 0, 0.01f);
    EXPECT_NEAR(ball.Position().y, 1.25f, 0.01f);
    EXPECT_NEAR(lump.Position().y, 1, 0.01f);
}

/// Bullet puts a body to sleep only together with all that overlaps it; what meets scenery alone, as a fallen
/// person does, overlaps nothing.
TEST_F(RigidBodyTest, ABodyThatMeetsOnlySceneryFallsAsleepInsideOneThatKeepsSpinning) {
    AddFloor();
    const auto addGhost = [](Vec3 position) -> RigidBody& {
        RigidBody& ghost = AddCrate(position, 0.4f);
        ghost.Object().GetInChildren<Collider>()->Object().SetLayer(Layer::Ragdoll);
        return ghost;
    };
    RigidBody& resting = addGhost({0, 0.5f, 0});
    // Placed so that it overlaps the other crate where that one settles. Without gravity or
    // damping it never slows down, and would keep the other awake if the two counted as touching.
    RigidBody& spinning = addGhost({0.1f, 0.1f, 0});
    spinning.useGravity = false;
    spinning.angularDamping = 0;
    spinning.SetAngularVelocity({0, 3, 0});

    device->Run(3);
    EXPECT_TRUE(resting.IsSleeping());
    EXPECT_FALSE(spinning.IsSleeping());
    EXPECT_NEAR(resting.Object().Position().y, 0, 0.01f);
}

/// Only bodies that are awake are stepped, but one asleep that is struck takes its share of the blow in the
/// very step that strikes it, rather than standing like a wall.
TEST_F(RigidBodyTest, ASleepingBodyThatIsStruckMovesOffInTheSameStep) {
    AddFloor();
    RigidBody& sleeper = AddCrate({0, 0, 0});
    ASSERT_TRUE(device->RunUntil([&] { return sleeper.IsSleeping(); }));

    RigidBody& striker = AddCrate({-1, 0, 0});
    striker.useGravity = false;
    striker.SetVelocity({4, 0, 0});
    std::optional<float> speedWhenStruck;
    striker.Object().Add<Bumper>().onContact = [&](Collider& other, std::span<const ContactPoint>) {
        // The striker may touch the floor as well, so the other body is checked. Only the first
        // blow is kept, since later contacts would show speed gained in later steps.
        if (other.Body() == &sleeper && !speedWhenStruck)
            speedWhenStruck = sleeper.Velocity().x;
    };
    ASSERT_TRUE(device->RunUntil([&] { return speedWhenStruck.has_value(); }));
    // Of the striker's 4 m/s the sleeper must have more than 1 by the time of the report, and the
    // striker must have lost more than 1.
    EXPECT_GT(*speedWhenStruck, 1);
    EXPECT_LT(striker.Velocity().x, 3);
    device->Run(0.5);
    EXPECT_GT(sleeper.Object().Position().x, 0.4f);
}

/// A body wakes for what may push it: through what it ignores, it sleeps on.
TEST_F(RigidBodyTest, SleepsOnAsWhatItIgnoresPassesThroughAndWakesForWhatItMeets) {
    constexpr Layer kPasserLayer = Layer::FirstFree;
    for (const bool ignored : {true, false}) {
        Restart();
        AddFloor();
        RigidBody& crate = AddCrate({0, 0, 0});
        if (ignored)
            crate.Object().GetInChildren<Collider>()->ignoredLayers = kPasserLayer;
        ASSERT_TRUE(device->RunUntil([&] { return crate.IsSleeping(); }));
        const Vec3 restingAt = crate.Object().Position();

        SceneObject& passer = AddBox({-1, 0.1f, 0}, Vec3(0.3f)).Object();
        passer.SetLayer(kPasserLayer);
        passer.Add<RigidBody>(RigidBody::Motion::Kinematic);
        // Carries the box from x = -1 to 1 in steps of 0.1 m, straight through the place where the
        // crate sleeps.
        for (int frame = 1; frame <= 20; ++frame) {
            passer.SetPosition({-1 + 0.1f * frame, 0.1f, 0});
            device->RunFrames();
        }
        EXPECT_EQ(crate.IsSleeping(), ignored) << "ignored " << ignored;
        // Exact equality is meant: a body that sleeps on must not have shifted at all.
        EXPECT_EQ(crate.Object().Position() == restingAt, ignored) << "ignored " << ignored;
    }
}

TEST_F(RigidBodyTest, AContactListenerMayDestroyAnything) {
    AddFloor();
    const Ref<SceneObject> bottom = AddCrate({0, 0, 0}).Object();
    const Ref<SceneObject> top = AddCrate({0, 0.2f, 0}).Object();
    top->Add<Joint>(*bottom->Get<RigidBody>(), JointLimits{});
    int contacts = 0;
    for (int i = 0; i < 2; ++i) {
        // Two listeners sit on the bottom crate, but the first destroys it, so the second must not
        // be called and the count stays at 1. The ray would cross the bottom crate, and finds
        // nothing because the destruction takes effect at once. With floor and joint partner gone,
        // the top crate falls.
        bottom->Add<Bumper>().onContact = [&](Collider& other, std::span<const ContactPoint>) {
            ++contacts;
            other.Object().Destroy();
            bottom->Destroy();
            AddCrate({5, 0, 0}).AddImpulse(kUp);
            EXPECT_FALSE(Raycast({0, 0.15f, -1}, kForward));
        };
    }
    device->Run(1);
    EXPECT_EQ(contacts, 1);
    EXPECT_LT(top->Position().y, -3);
}

TEST_F(RigidBodyTest, AJointTurnsWithinItsLimitsUnlessItIsTooStiff) {
    struct Case {
        JointLimits limits;
        float stiffness;
        float pitch;
    };
    for (const auto& [limits, stiffness, pitch] :
         {Case{{{-10, 0, 0}, {40, 0, 0}}, 0, 40}, Case{{{-40, -5, -5}, {10, 5, 5}}, 0, 10},
          Case{{{-80, 0, 0}, {80, 0, 0}}, 10, 0}}) {
        Restart();
        AddFloor();
        RigidBody& post = AddCrate({0, 0, 0}, 2);
        // Heavy enough that the arm's weight does not tip it or drag it along.
        post.mass = 20;
        SceneObject& arm = World().Create("Arm", {0, 2, 1});
        // The arm hangs from its end at the post's upper edge with its weight in front, so gravity
        // turns it towards positive pitch. It stops at the upper limit, 40 or 10 degrees, unless
        // the stiffness holds it level.
        arm.Add<BoxCollider>(Vec3(0.1f, 0.1f, 1), kForward / 2.0f);
        arm.Add<RigidBody>();
        arm.Add<Joint>(post, limits).stiffness = stiffness;
        device->Run(2);
        EXPECT_THAT(arm.Position(), IsWithin(0.01f, Vec3(0, 2, 1)));
        EXPECT_NEAR(EulerAngles(arm.Rotation()).x, pitch, 3);
    }
}

TEST(PhysicsDevicesTest, DevicesShareNothingAndOneSeedGivesOneTumble) {
    const auto fill = [] {
        AddFloor();
        for (int i = 0; i < 12; ++i)
            AddCrate(Rng().InsideUnitSphere() * 0.5f + kUp * 2.0f)
                .SetAngularVelocity(Rng().InsideUnitSphere());
    };
    const auto positions = [] {
        std::vector<Vec3> all;
        for (const RigidBody* crate : World().FindAll<RigidBody>())
            all.push_back(crate->Object().Position());
        return all;
    };
    TestDevice alone;
    alone.Do(fill);
    alone.RunFrames(180);

    TestDevice twin;
    TestDevice stranger({.seed = 2});
    twin.Do(fill);
    // Asked before the stranger has a floor of its own, so a hit could only come from another
    // device's world.
    EXPECT_FALSE(stranger.Do([] { return Raycast(kUp * 9.0f, -kUp); }));
    stranger.Do(fill);
    // The twin runs in turn with the stranger, whereas the first device ran alone. Any shared
    // state, such as one source of random numbers, would make the twin's positions differ, and
    // they are compared exactly.
    for (int frame = 0; frame < 180; ++frame) {
        twin.RunFrames();
        stranger.RunFrames();
    }
    EXPECT_EQ(twin.Do(positions), alone.Do(positions));
    EXPECT_NE(stranger.Do(positions), alone.Do(positions));
}

} // namespace
} // namespace drennholt
