/*
 * Drives a capsule-shaped character along walls, over ledges, stairs and slopes and against moving
 * bodies, and checks where it ends up and what it reports. The walking tests set a Walker's
 * velocity, run the device and compare its feet with the distance that speed and time give; the
 * crouching test calls Move and Resize on the controller itself. The fuzz tests at the end send
 * walkers at random through generated rooms, one device per seed, and look for walkers that leave
 * the room, sink into something or stick.
 */
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Listeners.h"
#include "engine/physics/Queries.h"
#include "engine/physics/SphereCollider.h"
#include "support/Scenery.h"

namespace drennholt {
namespace {

using CharacterControllerTest = DeviceTest;

/// Where the scenery stands for the bodies of things that walk.
constexpr Layer kBodyLayer = Layer::FirstFree;

// Floor and side wall are rows of boxes 1 m long, so the walker keeps crossing seams. Catching on
// one would cost it distance: 3 m/s for 2 s must give exactly 6 m along the wall, while sideways
// it stops 0.4 m short of the face at x = 1.
TEST_F(CharacterControllerTest, SlidesAlongAWallOfManyBoxesAtFullPaceAndLeavesACorner) {
    for (int z = -1; z < 10; ++z) {
        AddBlock({-5, -1, z}, {5, 0, z + 1});
        AddBlock({1, 0, z}, {1.1f, 3, z + 1});
    }
    AddBlock({-5, 0, 9}, {5, 3, 9.1f});
    Walker& walker = Walker::At({0, 0, 0});

    walker.velocity = {3, 0, 3};
    device->Run(2);
    EXPECT_THAT(walker.Feet(), IsWithin(0.005f, Vec3(0.6f, 0, 6)));
    EXPECT_THAT(walker.controller.Velocity(), IsWithin(0.01f, Vec3(0, 0, 3)));

    device->Run(2);
    EXPECT_THAT(walker.Feet(), IsWithin(0.005f, Vec3(0.6f, 0, 8.6f)));
    EXPECT_THAT(walker.controller.Velocity(), IsWithin(0.001f, Vec3(0)));

    // Turning away from the corner must free it at once: along the end wall it covers the full 3 m
    // in 1 s, from x = 0.6 to -2.4, although it still presses against that wall.
    walker.velocity = {-3, 0, 3};
    device->Run(1);
    EXPECT_THAT(walker.Feet(), IsWithin(0.005f, Vec3(-2.4f, 0, 8.6f)));
    EXPECT_EQ(walker.airborneTicks, 0);
}

TEST_F(CharacterControllerTest, ClimbsLedgesUpToItsStepOffsetAtAnyPaceAndAngle) {
    AddFloor();
    for (const float ledge : {0.05f, 0.2f, 0.3f, 0.33f, 0.45f}) {
        BoxCollider& block = AddBlock({-30, 0, 1}, {30, ledge, 30});
        for (const float radius : {0.2f, 0.3f, 0.5f}) {
            for (const Vec3 velocity : {Vec3(0, 0, 0.4f), Vec3(0, 0, 6), Vec3(3, 0, 0.5f)}) {
                Walker& walker = Walker::At({0, 0, 0}, radius);
                walker.velocity = velocity;
                // Dividing by the forward speed makes every pace cover 2 m, which is 1 m past the
                // ledge's edge at z = 1. The slanting walk drifts 12 m sideways meanwhile, still
                // well within the 30 m that the block reaches.
                device->Run(2 / velocity.z);
                EXPECT_NEAR(walker.Feet().y, ledge <= 0.3f ? ledge : 0, 0.005f)
                    << ledge << " high, radius " << radius << ", at " << velocity.z;
                // The next walker starts on this very spot, so the old one has to be gone first.
                walker.Object().Destroy();
            }
        }
        block.Object().Destroy();
    }
}

TEST_F(CharacterControllerTest, KeepsItsFeetOnSteepStairsBothWays) {
    AddFloor();
    for (int step = 0; step < 8; ++step)
        AddBlock({-1, 0, 1 + 0.28f * step}, {1, 0.25f * (step + 1), 10});
    // At a radius of 0.5 m the walker is wider than the 0.28 m treads, so it rests on the edges of
    // steps and not flat on any one. That is also why the height checks allow 0.2 m.
    Walker& walker = Walker::At({0, 0, 0}, 0.5f);

    walker.velocity = {0, 0, 3};
    device->Run(2);
    EXPECT_THAT(walker.Feet(), IsWithin(0.2f, Vec3(0, 2, 6)));
    // Twice the climbing pace, which over steps of 0.25 m by 0.28 m means dropping more than 5 m/s
    // to keep to the stairs. The count of airborne ticks is not reset in between, so its zero
    // covers the way up and the way down.
    walker.velocity = {0, 0, -6};
    device->Run(1);
    EXPECT_THAT(walker.Feet(), IsWithin(0.2f, Vec3(0, 0, 0)));
    EXPECT_EQ(walker.airborneTicks, 0);
}

TEST_F(CharacterControllerTest, WalksUpAndStandsOnSlopesWithinItsLimitAndSlipsDownOthers) {
    for (const float degrees : {20.0f, 45.0f, 48.0f, 70.0f}) {
        SCOPED_TRACE(degrees);
        Restart();
        const float rise = std::tan(glm::radians(degrees));
        // The height function gets coordinates measured from the terrain's corner, so the ramp
        // begins at its z = 6, which is z = 1 in the world. At world z = 2 the surface is
        // therefore one rise high, and the stander starts 1 m above it.
        AddTerrain({-5, 0, -5}, 12, 1, [&](float, float z) { return std::max(z - 6, 0.0f) * rise; });
        Walker& climber = Walker::At({0, 0, 0});
        Walker& stander = Walker::At({3, rise + 1, 2});

        climber.velocity = {0, 0, 2};
        device->Run(2.5);
        // Up to 45 degrees the climb costs no horizontal pace, 2 m/s for 2.5 s giving z = 5, and
        // the stander stays where it lands. On the steeper ramps both must end at the foot, the
        // stander by slipping all the way down.
        if (degrees <= 45) {
            EXPECT_NEAR(climber.Feet().z, 5, 0.01f);
            EXPECT_NEAR(stander.Feet().z, 2, 0.001f);
        } else {
            EXPECT_LT(climber.Feet().y, 0.01f);
            EXPECT_LT(stander.Feet().y, 0.01f);
        }
        EXPECT_EQ(climber.airborneTicks, 0);
    }
}

TEST_F(CharacterControllerTest, WedgedInACreviceItCountsAsStandingAndWalksOut) {
    // Each wall leans only 8 degrees from upright, far too steep to stand on alone, and there is
    // no floor. Being held between the two is all that can count as ground here.
    for (const float side : {-1.0f, 1.0f})
        AddBox({side * 0.4f, 0, 0}, {0.1f, 6, 4}, Euler(0, 0, side * -8));
    Walker& walker = Walker::At({0, 2, 0});

    device->Run(1);
    EXPECT_TRUE(walker.controller.IsGrounded());
    EXPECT_GT(walker.Feet().y, -1);
    walker.velocity.z = 3;
    device->Run(1);
    // The walls end at z = 2, so this is reached only by getting right out of the crevice.
    EXPECT_GT(walker.Feet().z, 2.5f);
}

TEST_F(CharacterControllerTest, CrouchesUnderABeamAndStandsUpBesideAWall) {
    AddFloor();
    AddBlock({-2, 1.2f, 1}, {2, 1.4f, 3});
    AddBlock({0.5f, 0, -5}, {0.6f, 3, 9});
    SceneObject& object = World().Create("Player", {0, 1, 0});
    auto& controller = object.Add<CharacterController>(0.5f, 2.0f);
    // This collider overlaps the controller's own capsule, and as part of the same object it must
    // not block the moves below.
    object.AddChild("Bat").Add<BoxCollider>();

    EXPECT_TRUE(controller.Move({0, 0, 2}).sides);
    EXPECT_NEAR(object.Position().z, 0.5f, 0.005f);

    // The short shape is centred half a metre above the object and the full one on the object
    // itself. Lowered to the floor, the object's origin thus sits lower than it did standing, and
    // after the last resize it has to come back to 1 m.
    controller.Resize(0.5f, {0, 0.5f, 0});
    EXPECT_TRUE(controller.Move({0, -2, 0}).below);
    controller.Move({0, 0, 1.5f});
    // The beam's underside is at 1.2 m, so 2 m does not fit here. Further on, at z = 4, the beam
    // is behind, and the wall that the capsule touches along its side must not be taken for a lack
    // of room.
    EXPECT_FALSE(controller.HasRoomFor(2));
    EXPECT_TRUE(controller.Move({0, 1, 0}).above);
    controller.Move({0, -1, 2});
    EXPECT_TRUE(controller.HasRoomFor(2));

    controller.Resize(2, {});
    controller.Move({});
    EXPECT_THAT(object.Position(), IsWithin(0.02f, Vec3(0, 1, 4)));
    EXPECT_TRUE(controller.IsGrounded());
}

TEST_F(CharacterControllerTest, IsPushedAsideByWhatMovesIntoItButNeverThroughAWall) {
    AddFloor();
    AddBlock({1, 0, -5}, {1.01f, 3, 5});
    SceneObject& piston = AddBlock({-3, 0, -2}, {-1, 3, 2}).Object();
    Walker& walker = Walker::At({0, 0, 0});

    // The piston's face travels 1.8 m, from x = -1 to 0.8, which leaves 0.2 m to the wall, less
    // than the walker's width. In the end the piston has to overlap the walker, since the 0.01 m
    // wall may not give way.
    for (int frame = 0; frame < 60; ++frame) {
        piston.SetPosition(piston.Position() + kRight * 0.03f);
        device->RunFrames();
    }
    EXPECT_THAT(walker.Feet(), IsWithin(0.01f, Vec3(0.6f, 0, 0)));
}

TEST_F(CharacterControllerTest, PinnedInACornerByABodyItWalksOutAlongAWall) {
    struct Body {
        const char* name;
        void (*add)(SceneObject&);
        /// Where it stops, pressed into the walker, from the walker's feet.
        Vec3 pressedAt;
    };
    const Body bodies[] = {
        {"capsule",
         [](SceneObject& at) { at.Add<CapsuleCollider>(0.35f, 1.8f, kUp * 0.9f); },
         {0.4f, 0, 0.4f}},
        {"box",
         [](SceneObject& at) { at.Add<BoxCollider>(Vec3(0.6f, 0.8f, 1.2f), kUp * 0.4f); },
         {0.5f, 0, 0.8f}},
        {"long box, turned to face the corner",
         [](SceneObject& at) {
             at.SetRotation(Euler(0, 45, 0));
             at.Add<BoxCollider>(Vec3(0.45f, 0.9f, 1.2f), kUp * 0.45f);
         },
         {0.6f, 0, 0.6f}},
        {"sphere", [](SceneObject& at) { at.Add<SphereCollider>(0.35f, kUp * 0.4f); }, {0.2f, 0, 0.5f}},
        // Another character is a body whatever its layer.
        {"character",
         [](SceneObject& at) {
             at.SetLayer(Layer::Default);
             at.Add<CharacterController>(0.35f, 1.8f, kUp * 0.9f);
         },
         {0.4f, 0, 0.4f}},
    };
    AddFloor();
    AddBlock({-1, 0, -3}, {0, 3, 3});
    AddBlock({-3, 0, -1}, {3, 3, 0});
    for (const Body& body : bodies) {
        SCOPED_TRACE(body.name);
        Walker& walker = Walker::At({0.4f, 0, 0.4f});
        walker.controller.bodyLayers = kBodyLayer;
        SceneObject& enemy = World().Create(body.name, walker.Feet() + body.pressedAt * 3.0f);
        enemy.SetLayer(kBodyLayer);
        // This comes after the layer is set because the character's entry puts its own layer back
        // to Default.
        body.add(enemy);
        for (int frame = 0; frame < 30; ++frame) {
            // Starting at three times the final offset, each frame closes a fifth of what remains,
            // so after 30 frames about a thousandth of the gap is left. Aiming at the walker's
            // present feet keeps up the pressure even if it shifts.
            enemy.SetPosition(glm::mix(enemy.Position(), walker.Feet() + body.pressedAt, 0.2f));
            device->RunFrames();
        }
        EXPECT_THAT(walker.Feet(), IsWithin(0.01f, Vec3(0.4f, 0, 0.4f)));

        // The way out runs along the wall at x = 0: the walker may be slowed by the body, as 2 of
        // the possible 3.4 m are enough, but it must not be pushed off its line.
        walker.velocity = {0, 0, 3};
        device->Run(1);
        EXPECT_GT(walker.Feet().z, 2);
        EXPECT_NEAR(walker.Feet().x, 0.4f, 0.01f);
        walker.Object().Destroy();
        enemy.Destroy();
    }
}

/// Left a little way into a wall, by whatever shoved it there, and held there by a body or a door: it walks
/// out of the body, but never into the wall, nor through the door.
TEST_F(CharacterControllerTest, PressedIntoAWallItWalksNoDeeperAndNeverThroughADoor) {
    struct Press {
        const char* name;
        Layer layer;
        bool walksOut;
    };
    const Press presses[] = {{"body", kBodyLayer, true}, {"door", Layer::Default, false}};
    AddFloor();
    AddBlock({-1, 0, -3}, {0, 3, 3});
    for (const Press& press : presses) {
        SCOPED_TRACE(press.name);
        SceneObject& presser = AddBlock({0.6f, 0, -0.5f}, {0.8f, 2, 0.5f}).Object();
        presser.SetLayer(press.layer);
        // A walker comes to rest 0.4 m from a wall, so at 0.3 it begins 0.1 m too deep, and just
        // as deep in the presser, whose face is at 0.6. Standing still, it must be shoved neither
        // way.
        Walker& walker = Walker::At({0.3f, 0, 0});
        // The door's layer is not among these, so the same overlap that lets the walker leave a
        // body holds it at a door.
        walker.controller.bodyLayers = kBodyLayer;
        device->Run(0.5);
        EXPECT_NEAR(walker.Feet().x, 0.3f, 0.005f);

        walker.velocity = {-3, 0, 0};
        device->Run(0.5);
        EXPECT_NEAR(walker.Feet().x, 0.3f, 0.005f);

        walker.velocity = {3, 0, 0};
        device->Run(1);
        if (press.walksOut)
            EXPECT_GT(walker.Feet().x, 2);
        else
            EXPECT_NEAR(walker.Feet().x, 0.3f, 0.005f);
        walker.Object().Destroy();
        presser.Destroy();
    }
}

TEST_F(CharacterControllerTest, ReportsWhatItTouchesToAListenerThatMayDestroyIt) {
    struct Feet : Component, CharacterListener {
        void OnCharacterHit(Collider& other, const ContactPoint& contact) override {
            touched.push_back(other.GetMaterial().name + (contact.normal.y > 0.9f ? " floor" : " wall"));
            if (other.GetMaterial().name == "metal")
                Object().Destroy();
        }
        explicit Feet(std::vector<std::string>& touched) : touched(touched) {}
        // The list belongs to the test, so what was recorded outlives this component, which goes
        // when its object is destroyed.
        std::vector<std::string>& touched;
    };
    AddFloor().SetMaterial("carpet");
    AddBlock({-5, 0, 1}, {5, 3, 2}).SetMaterial("metal");
    Walker& walker = Walker::At({0, 0, 0});
    std::vector<std::string> touched;
    walker.Object().Add<Feet>(touched);

    device->RunFrames();
    // At 60 m/s a step of a sixtieth of a second covers 1 m, more than the 0.6 m to the wall, so
    // the hit comes in the first step. Nothing may be reported in the frames after it, as the
    // walker is gone.
    walker.velocity.z = 60;
    device->RunFrames(3);
    EXPECT_THAT(touched, testing::ElementsAre("carpet floor", "metal wall"));
}

TEST_F(CharacterControllerTest, SmoothingOffsetEvensOutFramesThatHoldNoStep) {
    AddFloor();
    Walker& walker = Walker::At({0, 0, 0});
    walker.velocity.z = 3;
    device->RunFrames(2);

    // The position as drawn: the feet jump 0.05 m with each fixed step, and the offset spreads
    // that over the frames. Frames of 0.007 s are shorter than a step, so many hold none, yet each
    // must show 0.021 m of progress.
    const auto seenAt = [&] { return (walker.Feet() + walker.controller.SmoothingOffset()).z; };
    for (int frame = 0; frame < 20; ++frame) {
        const float before = seenAt();
        device->RunFrames(1, 0.007);
        EXPECT_NEAR(seenAt() - before, 3 * 0.007f, 1e-4f);
    }
}

/// A closed room with paper-thin walls and a rough floor, full of things at every angle.
Bounds BuildAwkwardRoom(Random& random, Vec3 corner) {
    constexpr float kWidth = 10;
    constexpr float kHeight = 4.5f;
    constexpr float kThin = 0.01f;
    const Bounds room{corner, corner + Vec3(kWidth, kHeight, kWidth)};
    // About one grid point in five may rise up to 1.2 m and the others up to 0.2 m, which gives
    // steep spikes on a floor that is merely rough elsewhere.
    AddTerrain(corner, 10, 1,
               [&](float, float) { return random.Range(0.0f, random.Chance(0.2f) ? 1.2f : 0.2f); });
    AddBlock({room.min.x, room.max.y, room.min.z}, room.max + kThin);
    // Each direction yields two opposite walls just outside the room. For kRight the first fills x
    // from min - 0.01 to min, and the second from max to max + 0.01.
    for (const Vec3 across : {kRight, kForward}) {
        AddBlock(room.min - kThin, room.max - across * kWidth);
        AddBlock(room.min + across * kWidth, room.max + kThin);
    }

    for (int thing = 0; thing < 16; ++thing) {
        // Braces make the random calls run from left to right, where parentheses would leave their
        // order to the compiler. A seed stands for one particular room only as long as that order
        // holds.
        const Vec3 place = corner + room.Size() * Vec3{random.Value(), random.Value() / 2, random.Value()};
        const Vec3 angles = Vec3{random.Value(), random.Value(), random.Value()} * 360.0f;
        if (thing % 4 == 0)
            World().Create("Pipe", place).Add<CapsuleCollider>(0.15f, 3.0f, Vec3(0), Euler(angles) * kUp);
        else
            AddBox(place, {random.Range(kThin, 0.6f), random.Range(0.2f, 3.0f), 2.5f},
                   thing % 2 == 0 ? Euler(0, angles.y, 0) : Euler(angles));
    }
    return room;
}

// Shrinks the capsule by the given depth and looks for solids other than the character itself, so
// contact shallower than the depth passes. A depth of 0 tests the whole shape.
bool IsSunkInAnything(const CharacterController& controller, float depth) {
    auto core = std::get<Capsule>(controller.WorldShape());
    core.radius -= depth;
    return !Overlap(core, QueryFilter::Solids({&controller.Object()})).empty();
}

/// Being stuck is failing to go where there is plainly room.
bool IsStuck(CharacterController& controller, Vec3 way) {
    constexpr float kStride = 0.05f;
    const Vec3 start = controller.Object().Position();
    const auto body = std::get<Capsule>(controller.WorldShape());
    for (const float along : {0.1f, 0.5f, 1.0f})
        if (!Overlap(body.Moved(way * kStride * along), QueryFilter::Solids({&controller.Object()})).empty())
            return false;
    controller.Move(way * kStride);
    return glm::dot(controller.Object().Position() - start, way) < kStride / 2;
}

void RoamAwkwardRoom(std::uint64_t seed) {
    SCOPED_TRACE(seed);
    TestDevice device;
    const Device::Scope scope(device);
    Random random(seed);
    // Odd seeds build the room a kilometre out, where neighbouring float values lie about 0.00006
    // m apart, so rounding weighs far more than near the origin.
    const Bounds room = BuildAwkwardRoom(random, seed % 2 == 0 ? Vec3(0) : Vec3(1000, -200, 1000));

    Walker& walker = Walker::At(room.Center(), random.Range(0.25f, 0.5f));
    // A walker that began inside something would fail the sinking check without having done
    // anything wrong, so it is placed anew until it touches nothing.
    while (IsSunkInAnything(walker.controller, 0))
        walker.Object().SetPosition(room.min + Vec3{random.Range(1.0f, 9.0f), 2, random.Range(1.0f, 9.0f)});

    int hangingTicks = 0;
    for (int tick = 0; tick < 1500; ++tick) {
        const Vec3 way = AngleAxis(random.Range(0.0f, 360.0f), kUp) * kForward;
        // The direction changes every 25 ticks or so. One change in ten gives 500 m/s, over 8 m in
        // a single step, against walls 0.01 m thick; the vertical speed is kept so that falls and
        // jumps go on.
        if (random.Chance(0.04f))
            walker.velocity =
                way * (random.Chance(0.1f) ? 500 : random.Range(0.0f, 7.0f)) + kUp * walker.velocity.y;
        if (walker.controller.IsGrounded() && random.Chance(0.02f))
            walker.velocity.y = 8;
        device.RunFrames();

        ASSERT_TRUE(room.Contains(walker.Feet() + kUp * 0.01f)) << "left the room at tick " << tick;
        ASSERT_FALSE(IsSunkInAnything(walker.controller, 0.005f)) << "sank at tick " << tick;
        // Any tick on the ground starts the count again, so only two unbroken seconds without
        // footing fail.
        hangingTicks = walker.controller.IsGrounded() ? 0 : hangingTicks + 1;
        ASSERT_LT(hangingTicks, 120) << "hung in the air at tick " << tick;
        if (tick % 10 == 0 && walker.controller.IsGrounded())
            ASSERT_FALSE(IsStuck(walker.controller, way)) << "stuck at tick " << tick;
    }
}

TEST(CharacterFuzzTest, NeverTunnelsSinksOrSticks) {
    // A failed ASSERT returns from RoamAwkwardRoom alone, so the remaining seeds still run.
    for (std::uint64_t seed = 0; seed < 12; ++seed)
        RoamAwkwardRoom(seed);
}

// Takes 200 seeds that the short test does not use, each 25 simulated seconds long, under a suite
// name of its own by which it can be filtered.
TEST(CharacterFuzzSlow, NeverTunnelsSinksOrSticks) {
    for (std::uint64_t seed = 100; seed < 300; ++seed)
        RoamAwkwardRoom(seed);
}

} // namespace
} // namespace drennholt
