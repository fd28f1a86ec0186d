/*
 * Bakes navigation meshes from the colliders of a scene and checks paths, nearest points and the
 * agents that walk on them. Most tests share one hall with known measures, so the expected
 * distances and end points follow from its walls. Scenery has to be in place before the bake, and
 * agents come after it. The last part sends a pack of agents through random clutter, where a seed
 * settles the whole course of events.
 */
#include "engine/navigation/Navigation.h"

#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavSurface.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Queries.h"
#include "engine/physics/RigidBody.h"
#include "support/Scenery.h"

#include <future>

namespace drennholt {
namespace {

/// Bakes everything in the scene, on a thread that has no device.
NavSurface& BakeScene(std::vector<Vec3> entrances) {
    // The shapes are collected here because the world belongs to this thread's device; the other
    // thread sees only the finished list. Waiting in get() keeps the captured references alive and
    // passes on an exception from the bake.
    std::vector<Shape> scenery;
    for (const SceneObject* root : World().Roots())
        std::ranges::copy(GatherScenery(*root), std::back_inserter(scenery));
    auto bake = std::async(std::launch::async, [&] { return NavMesh::Bake(scenery, entrances); });
    return World().Create("Surface").Add<NavSurface>(bake.get());
}

NavAgent& AddAgent(Vec3 position) {
    return World().Create("Agent", position).Add<NavAgent>();
}

/// A roofed hall, 20 m by 10. A wall at z = 10 has a doorway 1.1 m wide at x = 8, and beyond it three steps
/// lead to a platform. The corner behind the start is a cell with no door.
class NavigationTest : public DeviceTest {
protected:
    static constexpr Vec3 kStart{2, 0, 6};
    static constexpr Vec3 kPlatform{2, 0.6f, 18};
    // Ground that no entrance leads to is not part of the mesh, so the cell is given as an
    // entrance of its own.
    static constexpr Vec3 kCell{1.5f, 0, 1.5f};

    NavigationTest() {
        AddBlock({0, -0.2f, 0}, {10, 0, 20});
        AddBlock({0, 3, 0}, {10, 3.2f, 20});
        AddBlock({0, 0, 10}, {7.45f, 3, 10.2f});
        AddBlock({8.55f, 0, 10}, {10, 3, 10.2f});
        AddBlock({7.45f, 2.1f, 10}, {8.55f, 3, 10.2f});
        // The steps rise at z = 14, 14.3 and 14.6 to heights of 0.2, 0.4 and 0.6. Each block runs
        // on to the far wall, so the last one is also the platform.
        for (int step = 0; step < 3; ++step)
            AddBlock({0, 0, 14 + 0.3f * step}, {10, 0.2f * (step + 1), 20});
        AddBlock({0, 0, 3}, {3.2f, 3, 3.2f});
        AddBlock({3, 0, 0}, {3.2f, 3, 3});
        BakeScene({kStart, kCell});
    }
};

TEST_F(NavigationTest, ACharacterAndAnAgentCrossARoomWithADoorwayAndSteps) {
    const NavPath path = FindNavPath(kStart, kPlatform);
    ASSERT_TRUE(path.IsComplete());

    NavAgent& agent = AddAgent(kStart);
    ASSERT_TRUE(agent.SetPath(path));
    // From the start to the middle of the doorway is 7.2, and from there to the platform 10.
    EXPECT_NEAR(agent.RemainingDistance(), 17.2, 0.4);
    ASSERT_TRUE(device->RunUntil([&] {
        const Vec3 feet = agent.Object().Position();
        // Nothing solid may be within 0.2 of the agent's middle, and the floor below must be
        // within 0.25 of its feet, a little more than one step's height.
        EXPECT_THAT(OverlapSphere(feet + kUp, 0.2f), testing::IsEmpty());
        EXPECT_NEAR(Raycast(feet + kUp, -kUp).value().point.y, feet.y, 0.25f);
        return agent.RemainingDistance() < 0.01f;
    }));
    EXPECT_THAT(agent.Object().Position(), IsWithin(0.02f, kPlatform));
    EXPECT_LT(Time().Now(), 6);

    Walker& walker = Walker::At(kStart);
    for (const Vec3 corner : path.corners) {
        ASSERT_TRUE(device->RunUntil([&] {
            const Vec3 toCorner = Horizontal(corner - walker.Feet());
            // Steers only the horizontal part and keeps the vertical speed, so that falling and
            // climbing are left to physics.
            walker.velocity = Normalized(toCorner) * 3.0f + kUp * walker.velocity.y;
            return Length(toCorner) < 0.2f;
        }));
    }
    EXPECT_THAT(walker.Feet(), IsWithin(0.2f, kPlatform));
    EXPECT_EQ(walker.airborneTicks, 0);
}

TEST_F(NavigationTest, NearestPointsAreOnReachableGroundWithinTheRadius) {
    // The point is above the roof, 3.3 over the floor. The roof itself cannot be reached and does
    // not count, so a radius of 3.2 finds nothing.
    EXPECT_THAT(NearestNavPoint({6, 3.3f, 6}, 5).value(), IsWithin(0.01f, Vec3(6, 0, 6)));
    EXPECT_FALSE(NearestNavPoint({6, 3.3f, 6}, 3.2f));
    EXPECT_THAT(NearestNavPoint({500, 0, 6}, kInfinity).value(), IsWithin(0.2f, Vec3(9.7f, 0, 6)));
    // The mesh ends 0.3 from the wall, so its edge is 1.3 away sideways and 1.4 down. Each is
    // within 1.5 but together they make 1.9: the radius is that of a ball.
    EXPECT_FALSE(NearestNavPoint({11, 1.4f, 6}, 1.5f));
    EXPECT_FALSE(NearestNavPoint(Vec3(std::nanf("")), kInfinity));
    EXPECT_THROW(BakeScene({{50, 0, 0}}), std::runtime_error);
}

TEST_F(NavigationTest, APathToAClosedCellIsPartialAndEndsOutsideItsWall) {
    const Vec3 goal{1.5f, 0, 2.5f};
    const NavPath path = FindNavPath(kPlatform, goal);
    EXPECT_EQ(path.status, NavPath::Status::Partial);
    // The cell's wall ends at z = 3.2, and the path stops 0.3 short of it.
    EXPECT_THAT(path.corners.back(), IsWithin(0.3f, Vec3(1.5f, 0, 3.5f)));
    EXPECT_FALSE(FindNavPath(kStart, {50, 0, 0}).IsValid());

    NavAgent& agent = AddAgent(kPlatform);
    EXPECT_FALSE(agent.SetPath({}));
    ASSERT_TRUE(agent.SetDestination(goal));
    EXPECT_EQ(agent.PathStatus(), NavPath::Status::Partial);
    ASSERT_TRUE(device->RunUntil([&] { return agent.RemainingDistance() < 0.01f; }));
    EXPECT_THAT(agent.Object().Position(), IsWithin(0.02f, path.corners.back()));
}

TEST_F(NavigationTest, AnAgentSpeedsUpTurnsAndBrakesAsItIsSetTo) {
    for (const double frame : {1.0 / 144, 1.0 / 60, 1.0 / 20}) {
        SCOPED_TRACE(frame);
        NavAgent& agent = AddAgent({1, 0, 6});
        agent.speed = 3;
        agent.acceleration = 4;
        agent.stoppingDistance = 2;
        agent.SetDestination({9, 0, 6});

        device->Run(0.5, frame);
        // Half a second at 4 m/s² gives 2 m/s. Half a second more would give 4, but the speed is
        // capped at 3.
        EXPECT_THAT(agent.Velocity(), IsWithin(0.05f, Vec3(2, 0, 0)));
        EXPECT_NEAR(EulerAngles(agent.Object().Rotation()).y, 60, 1);
        device->Run(0.5, frame);
        EXPECT_THAT(agent.Velocity(), IsWithin(0.001f, Vec3(3, 0, 0)));
        device->Run(2, frame);
        EXPECT_EQ(agent.Velocity(), Vec3(0));
        EXPECT_LE(agent.RemainingDistance(), 2);
        EXPECT_GT(agent.RemainingDistance(), 1.95f);

        agent.autoBraking = false;
        agent.SetDestination({1, 0, 6});
        device->Run(3, frame);
        // Without braking ahead of time it slows only once it is 2 from the goal, at x = 3, and
        // then needs 3 * 3 / (2 * 4) = 9/8 to stop.
        EXPECT_NEAR(agent.Object().Position().x, 3 - 9.0f / 8, 0.2f);
        // The next agent starts on the same line and would have to give way to this one.
        agent.Object().Destroy();
    }
}

TEST_F(NavigationTest, StoppedOrAtANegativeSpeedItStandsAndKeepsItsPath) {
    SceneObject& statue = World().Create("Statue", kStart);
    // With a body and a collider of its own, the statue must still be moved by the agent alone, so
    // the distances of exactly 0 below also rule out falling.
    statue.Add<BoxCollider>();
    statue.Add<RigidBody>();
    auto& agent = statue.Add<NavAgent>();
    agent.updateRotation = false;
    agent.SetDestination(kPlatform);
    const auto distanceInASecond = [&] {
        const Vec3 before = agent.Object().Position();
        device->Run(1);
        return Distance(agent.Object().Position(), before);
    };

    EXPECT_GT(distanceInASecond(), 2);
    agent.isStopped = true;
    EXPECT_EQ(distanceInASecond(), 0);
    agent.isStopped = false;
    agent.speed = -3;
    EXPECT_EQ(distanceInASecond(), 0);
    agent.speed = 3;
    EXPECT_GT(distanceInASecond(), 2);
    EXPECT_EQ(agent.Destination(), kPlatform);
    EXPECT_EQ(agent.Object().Rotation(), kNoRotation);

    agent.ResetPath();
    EXPECT_EQ(distanceInASecond(), 0);
    EXPECT_EQ(agent.RemainingDistance(), 0);
    EXPECT_EQ(agent.Destination(), agent.Object().Position());
}

TEST_F(NavigationTest, ItLeavesAPerchWithoutAJumpAndArrivesBelowIt) {
    const Vec3 perch{4, 1.5f, 9.94f};
    NavAgent& agent = AddAgent(perch);
    // The perch is 1.5 above the floor and closer to the wall than the mesh goes, yet the agent
    // counts as on the mesh. It is not pulled down until it has somewhere to go.
    ASSERT_TRUE(agent.IsOnMesh());
    device->Run(1);
    EXPECT_EQ(agent.Object().Position(), perch);

    agent.SetDestination(kStart);
    device->RunFrames();
    EXPECT_THAT(agent.Object().Position(), IsWithin(0.1f, perch));
    device->Run(3);
    EXPECT_THAT(agent.Object().Position(), IsWithin(0.02f, kStart));

    agent.SetDestination(perch);
    device->Run(3);
    // The distance is measured to the end of the path on the ground, not to the perch above it.
    EXPECT_LT(agent.RemainingDistance(), 0.01f);
    EXPECT_THAT(agent.Object().Position(), IsWithin(0.2f, Vec3(4, 0, 9.65f)));
}

TEST_F(NavigationTest, MeshesComeAndGoUnderAgentsThatWarpBetweenThem) {
    SceneObject& island = AddBlock({100, -1, 0}, {110, 0, 10}).Object();
    const Vec3 shore{105, 0, 5};
    island.Add<NavSurface>(NavMesh::Bake(GatherScenery(island), {&shore, 1}));

    NavAgent& agent = AddAgent({50, 0, 0});
    EXPECT_FALSE(agent.SetDestination(kStart));
    EXPECT_FALSE(agent.Warp({50, 0, 0}, 10));
    ASSERT_TRUE(agent.Warp(shore + kUp));
    EXPECT_THAT(agent.Object().Position(), IsWithin(0.01f, shore));
    EXPECT_FALSE(agent.FindPath(kStart).IsValid());

    // The hall is on another mesh, so there is no path to it, but a destination is accepted and
    // the agent heads for the side of the island that faces it.
    ASSERT_TRUE(agent.SetDestination(kStart));
    device->Run(0.5);
    EXPECT_LT(agent.Velocity().x, -3);
    island.Destroy();
    device->RunFrames();
    EXPECT_FALSE(agent.HasPath());
    EXPECT_FALSE(agent.IsOnMesh());

    ASSERT_TRUE(agent.Warp(kStart));
    EXPECT_TRUE(agent.FindPath(kPlatform).IsComplete());
    // A mesh belongs to the world it was added to, so a second device finds none.
    TestDevice other;
    EXPECT_FALSE(other.Do([] { return NearestNavPoint(kStart, kInfinity); }));
    agent.SetEnabled(false);
    EXPECT_FALSE(agent.IsOnMesh());
}

TEST_F(NavigationTest, AgentsThatMeetHeadOnGiveWay) {
    NavAgent& first = AddAgent({1, 0, 6});
    NavAgent& second = AddAgent({9, 0, 6});
    first.SetDestination({9, 0, 6});
    second.SetDestination({1, 0, 6});
    first.acceleration = second.acceleration = 24;
    float closest = kInfinity;
    ASSERT_TRUE(device->RunUntil([&] {
        closest = std::min(closest, Distance(first.Object().Position(), second.Object().Position()));
        return first.RemainingDistance() + second.RemainingDistance() < 0.02f;
    }));
    EXPECT_GT(closest, 0.3f);
}

/// A pack of every build chases a point that wanders through walls, and then stays put. Gives where they end.
std::vector<Vec3> HuntThroughClutter(std::uint64_t seed) {
    SCOPED_TRACE(seed);
    TestDevice device({.seed = seed});
    const Device::Scope scope(device);
    const Vec3 corner{1000, -50, 1000};
    // The braces fix the order of the two random draws, which a plain call would leave open.
    const auto anywhere = [&] { return corner + Vec3{Rng().Value(), 0, Rng().Value()} * 24.0f; };
    AddTerrain(corner, 12, 2, [](float, float) { return Rng().Range(0.0f, 0.5f); });
    for (int i = 0; i < 15; ++i) {
        const Vec3 place = anywhere();
        AddBox(place, {0.2f, 6, 5}, Euler(0, Rng().Range(0.0f, 180.0f), 0));
        World().Create("Pillar", anywhere()).Add<CapsuleCollider>(0.3f, 6.0f);
    }
    BakeScene({anywhere(), anywhere()});

    std::vector<NavAgent*> pack;
    for (int i = 0; i < 12; ++i) {
        NavAgent& agent = *pack.emplace_back(&AddAgent({}));
        // The agent is created at the origin, far from the terrain, and an infinite radius brings
        // it to the nearest ground wherever the point falls.
        agent.Warp(anywhere(), kInfinity);
        agent.speed = Rng().Range(2.0f, 16.0f);
        agent.acceleration = Rng().Range(4.0f, 60.0f);
    }

    Vec3 prey = anywhere();
    Vec3 preyGoal = prey;
    for (int frame = 0; frame < 2400; ++frame) {
        // After frame 600 the prey gets no new goal. Its last leg is at most 34 long, or 340
        // frames at 0.1 each, so the pack has over 1400 frames left to catch up.
        if (frame < 600 && prey == preyGoal)
            preyGoal = anywhere();
        prey = MoveTowards(prey, preyGoal, 0.1f);
        for (NavAgent* agent : pack)
            agent->SetDestination(prey + kUp);
        device.RunFrames();
    }

    std::vector<Vec3> ends;
    for (NavAgent* agent : pack) {
        ends.push_back(agent->Object().Position());
        EXPECT_LT(agent->RemainingDistance(), 0.02f);
        // An agent on ground that is cut off from the prey can only get as near as its own path
        // allows, so just complete paths are held to this.
        if (agent->PathStatus() == NavPath::Status::Complete)
            EXPECT_THAT(ends.back(), IsWithin(0.25f, NearestNavPoint(prey + kUp, kInfinity).value()));
    }
    return ends;
}

TEST(NavigationFuzzTest, EveryAgentCatchesUpAndOneSeedGivesOneHunt) {
    // The end points are compared exactly, so a single random draw or update in a different order
    // would show.
    EXPECT_EQ(HuntThroughClutter(1), HuntThroughClutter(1));
}

TEST(NavigationFuzzSlow, EveryAgentCatchesUp) {
    for (std::uint64_t seed = 2; seed < 60; ++seed)
        HuntThroughClutter(seed);
}

} // namespace
} // namespace drennholt
