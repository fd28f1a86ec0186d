/*
 * Checks rays, sphere casts, overlaps and closest points against box, sphere, capsule and mesh
 * colliders. The expected numbers come from plain geometry, with tests just inside and just
 * outside a limit. Further tests cover filtering, boxes that only seem to overlap, changes that
 * queries must see before any step, rejected input and when a capsule counts as stuck.
 */
#include "engine/physics/Queries.h"

#include "engine/core/Assets.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "support/Scenery.h"

namespace drennholt {
namespace {

using QueriesTest = DeviceTest;
using testing::ElementsAre;
using testing::IsEmpty;

TEST_F(QueriesTest, RaysAndSpheresHitEveryShapeExactlyButNotFromInside) {
    SceneObject& parent = World().Create("Parent", {100, 0, 0});
    parent.SetLocalScale(Vec3(2));
    parent.SetRotation(Euler(0, 90, 0));
    MeshCollider& terrain = AddTerrain({}, 2, 1, [](float, float) { return 0.5f; });
    terrain.Object().SetParent(&parent, false);
    terrain.Object().SetLocalPosition({11, 0, -1});

    // Each has its top 1 m up.
    const std::pair<Collider*, Vec3> cases[] = {
        {&parent.AddChild("Box").Add<BoxCollider>(Vec3(1)), {100, 0, 0}},
        {&parent.AddChild("Sphere", {4, 0, 0}).Add<SphereCollider>(0.25f, kUp * 0.25f), {100, 0.5f, -8}},
        {&parent.AddChild("Log", {8, 0, 0}).Add<CapsuleCollider>(0.5f, 3.0f, Vec3(0), kForward),
         {102, 0, -16}},
        {&terrain, {100, 0, -24}},
    };
    for (const auto& [collider, inside] : cases) {
        SCOPED_TRACE(collider->Object().name);
        const Vec3 top{inside.x, 1, inside.z};
        for (const float radius : {0.0f, 0.5f}) {
            // The direction is 3 units long on purpose of the check below: the distance must still
            // come out in metres, 5 less the sphere's radius, and not in multiples of the
            // direction.
            const auto hit = SphereCast(top + kUp * 5.0f, radius, kUp * -3.0f, kInfinity);
            ASSERT_TRUE(hit);
            EXPECT_EQ(hit->collider, collider);
            EXPECT_NEAR(hit->distance, 5 - radius, 1e-3f);
            EXPECT_THAT(hit->point, IsWithin(1e-3f, top));
            EXPECT_THAT(hit->normal, IsWithin(1e-3f, kUp));
        }
        EXPECT_FALSE(Raycast(top + kUp, -kUp, 0.99f));
        // Started beneath the surface, a ray passes out without a hit, and for the terrain this
        // means that its underside does not count.
        EXPECT_FALSE(Raycast(inside, kUp));
        EXPECT_THAT(collider->ClosestPoint(top + kUp), IsWithin(1e-3f, top));
        EXPECT_THAT(OverlapSphere(top + kUp, 1.01f), ElementsAre(collider));
        EXPECT_THAT(OverlapSphere(top + kUp, 0.99f), IsEmpty());

        // Stood on an edge, a box reaches the root of two times as far down.
        EXPECT_THAT(OverlapBox(top + kUp * 0.7f, Vec3(0.5f), Euler(45, 30, 0)), ElementsAre(collider));
        // The 0.5 is half the box's side, so its lowest edge is 0.707 m below its centre: at 0.7
        // it just touches the top, and at 0.72 it just misses.
        EXPECT_THAT(OverlapBox(top + kUp * 0.72f, Vec3(0.5f), Euler(45, 30, 0)), IsEmpty());
    }
}

TEST_F(QueriesTest, BoxesWhoseBoundsOverlapMayStillBeApart) {
    // Turned by 45 degrees, the plank runs along x = z and its bounds reach about 2.2 m both ways.
    // They take in the first box at (1, -1), though its centre lies 1.4 m from the plank.
    BoxCollider& plank = AddBox({}, {0.1f, 1, 6}, Euler(0, 45, 0));
    EXPECT_THAT(OverlapBox({1, 0, -1}, Vec3(0.5f), kNoRotation), IsEmpty());
    EXPECT_THAT(OverlapBox({1, 0, 1}, Vec3(0.01f), kNoRotation), ElementsAre(&plank));
}

TEST_F(QueriesTest, FiltersGoByLayerTriggerAndTree) {
    std::vector<Collider*> row;
    for (int z = 2; z <= 8; z += 2)
        row.push_back(&AddBox({0, 0, z}, Vec3(1)));
    row[0]->Object().SetLayer(Layer::IgnoreRaycast);
    row[1]->SetTrigger(true);
    row[3]->Object().SetLayer(Layer::FirstFree);
    SceneObject& owner = World().Create("Owner");
    row[0]->Object().SetParent(&owner);

    // Demands that ray, overlap and line agree under one filter, the overlap in the same
    // near-to-far order. The filter has to let at least one collider through, since the first hit
    // is read without a check.
    const auto hitBy = [](const QueryFilter& filter) {
        std::vector<Collider*> colliders;
        for (const RayHit& hit : RaycastAll({}, kForward, 20, filter))
            colliders.push_back(hit.collider);
        EXPECT_EQ(OverlapSphere({}, 20, filter), colliders);
        EXPECT_EQ(Linecast({}, kForward * 20.0f, filter)->collider, colliders.front());
        return colliders;
    };
    // A plain filter sees triggers but skips IgnoreRaycast, while Solids does the reverse.
    // Ignoring an object takes in its children too, which is how the owner removes the first box.
    EXPECT_THAT(hitBy({}), ElementsAre(row[1], row[2], row[3]));
    EXPECT_THAT(hitBy({.layers = Layer::FirstFree}), ElementsAre(row[3]));
    EXPECT_THAT(hitBy(QueryFilter::Solids()), ElementsAre(row[0], row[2], row[3]));
    EXPECT_THAT(hitBy(QueryFilter::Solids({&owner, &row[2]->Object()})), ElementsAre(row[3]));
    // A line of no length hits nothing.
    EXPECT_FALSE(Linecast(kForward, kForward));
}

TEST_F(QueriesTest, SeeEveryChangeWithoutWaitingForAStep) {
    SceneObject& parent = World().Create("Parent");
    auto& box = parent.AddChild("Box", {0, 0, 5}).Add<BoxCollider>();
    // No hit shows as -1, which no real distance can be.
    const auto distance = [] { return Raycast({}, kForward).value_or(RayHit{.distance = -1}).distance; };
    device->RunFrames(5);

    // No frame runs from here on, so each answer rests on the change just made. The near face is
    // at 50 + 5 - 0.5 = 54.5, then at 15 - 2 = 13 with the scale of 4, and at 15 - 4 = 11 once the
    // size is doubled as well.
    parent.SetPosition({0, 0, 50});
    EXPECT_NEAR(distance(), 54.5f, 1e-3f);
    parent.SetPosition({0, 0, 10});
    box.Object().SetLocalScale(Vec3(4));
    EXPECT_NEAR(distance(), 13, 1e-3f);
    box.Resize(Vec3(2), {});
    EXPECT_NEAR(distance(), 11, 1e-3f);
    parent.SetActive(false);
    EXPECT_EQ(distance(), -1);
    parent.SetActive(true);
    EXPECT_NEAR(distance(), 11, 1e-3f);
    parent.Destroy();
    EXPECT_EQ(distance(), -1);
}

TEST_F(QueriesTest, BadMaterialsAndMeshesAreRefused) {
    EXPECT_THROW(AddFloor().SetMaterial("cheese"), AssetError);
    // The triangle names vertex 2, but the mesh has only vertices 0 and 1.
    EXPECT_THROW(CollisionMesh({kUp, kRight}, {0, 1, 2}), std::invalid_argument);
}

/// What is stuck can only be pushed out sideways or through; what merely lies on a floor is free.
TEST_F(QueriesTest, ACapsuleIsStuckInSceneryOnlyWhenItSinksIn) {
    AddFloor();
    AddBox({2, 0.25f, 0}, Vec3(0.5f));
    SceneObject& limb = World().Create("Limb");
    limb.SetLayer(Layer::Ragdoll);
    const auto& capsule = limb.Add<CapsuleCollider>(0.1f, 0.6f, Vec3(0), kRight);
    World().Create("Crate", {0, 0.1f, 0}).Add<BoxCollider>(Vec3(0.2f)).Object().Add<RigidBody>();

    // With a radius of 0.1 m the capsule just rests when its axis is at 0.1 over the floor, or at
    // 0.6 over the box, whose top is at 0.5. The offset is added to the position for the question
    // only, and the limb itself stays put.
    const struct {
        Vec3 at;
        Vec3 offset;
        bool stuck;
    } cases[] = {
        {{0, 0.1f, 0}, {}, false},           // lying on the floor, and in a body, which it never meets
        {{0, 0.0995f, 0}, {}, false},        // a hair's breadth in
        {{0, 0.05f, 0}, {}, true},           // sunk into it
        {{0, 0.05f, 0}, kUp * 0.05f, false}, // raised out of it
        {{2, 0.3f, 0}, {}, true},            // in the box
        {{2, 0.3f, 0}, kUp * 0.3f, false},   // on top of it
    };
    for (const auto& [at, offset, stuck] : cases) {
        limb.SetPosition(at);
        EXPECT_EQ(IsStuckInScenery(capsule, offset), stuck) << at.x << " " << at.y << " + " << offset.y;
    }
}

} // namespace
} // namespace drennholt
