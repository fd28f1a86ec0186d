/*
 * Lets a person fall as a ragdoll, lie and stand up again on flat ground, and checks the bones
 * against the floor and against jumps. Fall puts limb colliders into the physics world and StandUp
 * or destroying the ragdoll takes them out, while the rig shows the outcome throughout. The tests
 * also move, hide and fell the person again at awkward moments.
 */
#include "engine/animation/Ragdoll.h"

#include "engine/core/Assets.h"
#include "engine/physics/Queries.h"
#include "support/Scenery.h"

namespace drennholt {
namespace {

/// A person as a player is one: the body hangs below a character that stays standing.
class RagdollTest : public DeviceTest {
protected:
    // The members exist before this body runs. The player stands one unit up and the body hangs
    // one unit below it, which puts the feet on the floor at height 0.
    RagdollTest() {
        AddTerrain({-10, 0, -10}, 8, 10, [](float, float) { return 0.0f; });
        player.SetRotation(Euler(0, 70, 0));
        player.Add<CharacterController>();
    }

    // The muscles fade to a tenth within 0.75 seconds rather than going slack at once.
    void Die(Vec3 velocity = {}) {
        ragdoll.Fall(velocity);
        ragdoll.FadeMusclePower(0.1f, 0.75f);
    }

    // The sphere is wide enough to find the limbs after the teleport to (50, 1, 50) too.
    static std::vector<Collider*> Limbs() { return OverlapSphere({}, 500, {.layers = Layer::Ragdoll}); }

    void ExpectToLieNear(Vec3 place) {
        // The physics body and the drawn skeleton must agree on where the hips are.
        EXPECT_THAT(ragdoll.HipsPosition(), IsWithin(1e-4f, rig.BonePosition("hips")));
        EXPECT_LT(Distance(ragdoll.HipsPosition(), place), 1.6f);
        for (const Bone& bone : rig.GetSkeleton().Bones()) {
            EXPECT_GT(rig.BonePosition(bone.name).y, -0.04f) << bone.name;
            EXPECT_LT(rig.BonePosition(bone.name).y, 0.75f) << bone.name;
        }
    }

    SceneObject& player = World().Create("Player", kUp);
    SceneObject& body = player.AddChild("Body", -kUp);
    Rig& rig = body.Add<Rig>(Skeleton::Load("person"));
    Ragdoll& ragdoll = body.Add<Ragdoll>("person");
};

TEST_F(RagdollTest, FallsToRestAndStandsUpAboveTheFloorWithoutAJump) {
    const Vec3 standingHead = rig.BonePosition("head");
    // One person dies twelve times, so anything left over from one fall would show in the next.
    for (int death = 0; death < 12; ++death) {
        SCOPED_TRACE(death);
        Die();
        device->Run(3);
        ExpectToLieNear({});
        EXPECT_NEAR(ragdoll.MusclePower(), 0.1f, 1e-4f);
        EXPECT_TRUE(device->RunUntil([] { return Limbs().at(0)->Body()->IsSleeping(); }, 5));

        ragdoll.StandUp(0.8f);
        ragdoll.FadeMusclePower(1, 0.75f);
        // The limbs leave the physics world at once, before the rise has run a frame.
        EXPECT_THAT(Limbs(), testing::IsEmpty());
        // Rising takes 0.8 seconds, or 48 frames, and one more frame reaches the plain standing
        // pose.
        for (int frame = 0; frame < 49; ++frame) {
            const Vec3 head = rig.BonePosition("head");
            device->RunFrames();
            EXPECT_THAT(rig.BonePosition("head"), IsWithin(0.2f, head));
            EXPECT_GT(rig.BonePosition("foot.L").y, 0);
        }
        EXPECT_THAT(rig.BonePosition("head"), IsWithin(1e-4f, standingHead));
    }
}

TEST_F(RagdollTest, StaysWhereItLiesWhenItsObjectDriftsAndGoesAlongWithATeleport) {
    Die();
    device->Run(4);
    const Vec3 hips = ragdoll.HipsPosition();
    // Half a unit is small enough to count as drift, so the body stays put.
    player.SetPosition(kUp + kRight * 0.5f);
    device->RunFrames(2);
    EXPECT_THAT(ragdoll.HipsPosition(), IsWithin(0.02f, hips));

    player.SetPosition({50, 1, 50});
    device->Run(1);
    ExpectToLieNear({50, 0, 50});
}

TEST_F(RagdollTest, CanBeHiddenFelledAgainOrRemovedAtAnyMoment) {
    Die({0, -30, 0});
    device->Run(0.3);
    body.SetActive(false);
    device->Run(0.1);
    body.SetActive(true);
    device->Run(0.1);
    // Rising is broken off halfway, after 0.4 of its 0.8 seconds, by the next death.
    ragdoll.StandUp(0.8f);
    device->Run(0.4);
    Die();
    device->Run(3);
    ExpectToLieNear({});

    ragdoll.Destroy();
    EXPECT_THAT(Limbs(), testing::IsEmpty());
    device->RunFrames();
    // Without the ragdoll, the rig is back in its own pose with the hips at standing height.
    EXPECT_NEAR(rig.BonePosition("hips").y, 0.96f, 0.01f);
}

TEST(RagdollRecipeTest, LimbsThatDoNotHangTogetherAreRefused) {
    // Parsed outside the checked lambda, so that the error can come from nothing but the building
    // of the recipe.
    const DataNode legs = DataNode::Parse("{skeleton: person, rising: {}, limbs: {thigh.R: {from: [0, 1, 0], "
                                          "to: [0, 0, 0], radius: 1, mass: 1}}}",
                                          "legs.yaml");
    EXPECT_THAT([&] { RagdollRecipe recipe(legs); },
                testing::ThrowsMessage<AssetError>(testing::HasSubstr("hang from the same one")));
}

} // namespace
} // namespace drennholt
