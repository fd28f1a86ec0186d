/*
 * Checks baked light and frame planning, from rays against loose triangles up to the list of draws
 * for a camera. The tests of LightBlockers, SphericalHarmonics and Bake call the code directly,
 * while those on SceneryTest work in the world of a device. There a Place holds a Scenery and
 * bakes it when a frame is planned or Baked() is called, so PlanFrame both sets off the work and
 * gives the result to look at. Random input comes from a fixed seed, so a failure repeats.
 */
#include "Sets.h"
#include "engine/render/Camera.h"
#include "engine/render/FramePlan.h"
#include "engine/render/Shading.h"
#include "support/TestDevice.h"

namespace drennholt {
namespace {

using SceneryTest = DeviceTest;

// Casts the same rays at one structure of 300 triangles and at 300 structures of one triangle,
// whose nearest hit is the answer to match.
TEST(LightBlockers, AgreeWithTryingEveryTriangle) {
    Random random(1);
    std::vector<LightBlockers::Triangle> triangles(300);
    std::vector<LightBlockers> singles;
    for (LightBlockers::Triangle& triangle : triangles) {
        const Vec3 centre = random.InsideUnitSphere() * 5.0f;
        for (Vec3& corner : triangle)
            corner = centre + random.InsideUnitSphere();
        // The vector has its full size before this loop, so the spans point at triangles that stay
        // where they are.
        singles.emplace_back(std::span(&triangle, 1));
    }
    const LightBlockers all(triangles);

    int hits = 0;
    for (int attempt = 0; attempt < 300; ++attempt) {
        // Attempts 0, 3, 6 and so on go straight up, the rest in a random direction.
        const Ray ray{random.InsideUnitSphere() * 5.0f,
                      attempt % 3 ? Normalized(random.InsideUnitSphere()) : kUp};
        float nearest = kInfinity;
        for (const LightBlockers& single : singles)
            if (const auto hit = single.Cast(ray, 6))
                nearest = std::min(nearest, hit->distance);
        const auto hit = all.Cast(ray, 6);
        // A miss counts as infinity on both sides, so this also catches a hit that just one side
        // finds.
        ASSERT_EQ(hit ? hit->distance : kInfinity, nearest);
        ASSERT_EQ(all.Block(ray.origin, ray.origin + ray.direction * 6.0f), hit.has_value());
        hits += hit ? 1 : 0;
    }
    // Two misses agree as well, so the comparison means little unless enough rays hit something.
    EXPECT_GT(hits, 50);
}

TEST(SphericalHarmonics, FollowTheCosineLaw) {
    const Vec3 towards = Normalized(Vec3(1, 2, -3));
    SphericalHarmonics probe;
    probe.AddDirectionalLight(towards, kWhite, 2);
    Random random(1);
    for (int attempt = 0; attempt < 50; ++attempt) {
        const Vec3 normal = Normalized(random.InsideUnitSphere());
        // A normal that faces the light gets its full strength of 2, and one turned away gets 0.
        // The tolerance is wide because a few harmonics can only approximate the sharp cut at the
        // horizon.
        EXPECT_NEAR(probe.Evaluate(normal).g, 2 * std::max(glm::dot(normal, towards), 0.0f), 0.19f);
    }

    probe.Clear();
    probe.AddAmbientLight({0.5f, 0, 0});
    // A light without a direction reaches every normal alike with a quarter of its strength, so 4
    // gives 1 in green.
    probe.AddDirectionalLight({}, {0, 1, 0}, 4);
    for (const Vec3 normal : {kUp, kForward, -kRight})
        EXPECT_EQ(probe.Evaluate(normal), Vec3(0.25f, 1, 0));
}

TEST(Bake, IsTheSameEachTimeAndCanBeStopped) {
    Scenery rooms = TwoRooms();
    rooms.lamps = {LeftLamp()};
    EXPECT_EQ(Bake(rooms).lightMap->Pixels()->pixels, Bake(rooms).lightMap->Pixels()->pixels);

    const std::stop_source stop;
    // The stop is asked for before the bake begins, and the result must then be empty rather than
    // half done.
    stop.request_stop();
    EXPECT_TRUE(Bake(rooms, stop.get_token()).batches.empty());
    EXPECT_TRUE(Bake({}).batches.empty());
}

TEST(Bake, LightsTheMiddleOfALongThinPipe) {
    // The pipe's ends are about 6.3 from the lamp, the root of 36 + 4, and so beyond its range of
    // 4. Light taken at the corners alone would leave the whole pipe black.
    Scenery scenery{.lamps = {{.position = {0, 2, 0}, .range = 4}}};
    scenery.Add(BoxMesh({-6, 0, 0}, {6, 0.002f, 0.002f}), MaterialOf());
    const BakedScenery baked = Bake(scenery);
    ASSERT_EQ(baked.batches.size(), 1u);
    ASSERT_FALSE(baked.batches[0].lightMapped);
    EXPECT_GT(std::ranges::max(baked.batches[0].part.mesh->bakedLight, {}, &Vec4::r).r * kBrightestBakedLight,
              0.8f);
}

TEST_F(SceneryTest, APlaceIsBakedOnlyForADeviceThatDrawsAndGoesWithItsObject) {
    bool decoded = false;
    const auto texture =
        std::make_shared<const Texture>([&] { return decoded = true, Bitmap(1, 1); }, TextureOptions{});
    Scenery rooms = TwoRooms();
    rooms.Add(BoxMesh({}, Vec3(1)), std::make_shared<const Material>(Material{.texture = texture}));
    Place& place = World().Create("Rooms").Add<Place>(std::move(rooms));
    const Camera& camera = World().Create("Camera", {-2, 1, -2}).Add<Camera>();
    device->Run(1);
    // A second of frames that nobody draws must neither bake the place nor decode its texture.
    EXPECT_TRUE(place.Probes().empty());
    EXPECT_FALSE(decoded);

    // Planning a frame is what starts the bake. The weak pointer lets the test see the mesh go
    // without keeping it alive.
    const std::weak_ptr<const Mesh> batch = PlanFrame(camera).solid.at(0).part.mesh;
    EXPECT_TRUE(decoded);

    ASSERT_FALSE(place.Probes().empty());
    // Paints the probes pure green, so that a draw lit by them can be told by its colour.
    for (LightProbe& probe : place.Probes()) {
        probe.light.Clear();
        probe.light.AddAmbientLight({0, 1, 0});
    }
    World().Create("Item", {-2, 1, 0}).Add<MeshRenderer>(BoxMesh({}, Vec3(0.1f)), MaterialOf());
    for (const MeshDraw& draw : PlanFrame(camera).solid)
        EXPECT_TRUE(!draw.light || Distance(draw.light->Evaluate(kUp), Vec3(0, 1, 0)) < 0.01f);

    place.Object().Destroy();
    device->RunFrames();
    EXPECT_TRUE(batch.expired());
}

TEST_F(SceneryTest, ABakeThatFailsIsReportedOnce) {
    const auto missing =
        std::make_shared<const Texture>([] { return Bitmap::ReadPng("missing.png"); }, TextureOptions{});
    Scenery scenery;
    scenery.Add(BoxMesh({}, Vec3(1)), std::make_shared<const Material>(Material{.texture = missing}));
    Place& place = World().Create("Rooms").Add<Place>(std::move(scenery));
    EXPECT_TRUE(place.Baked().batches.empty());
    EXPECT_TRUE(device->TakeError("missing.png"));
    place.Baked();
}

TEST_F(SceneryTest, OnlyWhatCanBeSeenIsDrawn) {
    // A wall across the view, with a slit in it.
    Scenery scenery;
    scenery.Add(BoxMesh({-20, -5, 5}, {-0.05f, 5, 5.2f}), MaterialOf());
    scenery.Add(BoxMesh({0.05f, -5, 5}, {20, 1, 5.2f}), MaterialOf());
    scenery.Add(BoxMesh({0.05f, 1, 5}, {20, 5, 5.2f}), MaterialOf("{blend: Transparent}"));
    World().Create("Wall").Add<Place>(std::move(scenery), Fog{.end = 30});
    const Camera& camera = World().Create("Camera").Add<Camera>();
    SceneObject& item = World().Create("Item");
    const auto mesh = BoxMesh(Vec3(-0.2f), Vec3(0.2f));
    item.Add<MeshRenderer>(mesh, MaterialOf());

    // The camera is at the origin and looks along +z. On the wall, the item's front is at 5.19 -
    // 0.2 = 4.99, a centimetre before the wall's face at 5. Behind the slit it is 15 past the
    // wall, where the gap of 0.1 has widened to nearly 0.4. Behind the glass, the line of sight
    // crosses z = 5 at (1.5, 2), within the transparent piece. Past the fog, its nearest face is
    // at 30.8, beyond the end at 30.
    const struct {
        const char* where;
        Vec3 position;
        bool drawn;
    } cases[] = {
        {"in front", {2, 0, 3}, true},
        {"around the camera", {0, 0, 0}, true},
        {"behind the camera", {0, 0, -3}, false},
        {"off to the side", {6, 0, 3}, false},
        {"on the wall", {-3, 0, 5.19f}, true},
        {"behind the wall", {-3, 0, 10}, false},
        {"behind the slit", {0, 0, 20}, true},
        {"behind the glass", {3, 4, 10}, true},
        {"past the fog", {0, 0, 31}, false},
    };
    for (const auto& [where, position, drawn] : cases) {
        item.SetPosition(position);
        EXPECT_EQ(std::ranges::any_of(PlanFrame(camera).solid,
                                      [&](const MeshDraw& draw) { return draw.part.mesh == mesh; }),
                  drawn)
            << where;
    }
}

TEST_F(SceneryTest, TheCameraEnabledLastIsMainAndMapsPointsBothWays) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& first = World().Create("First", {1, 2, 3}).Add<Camera>();
    Camera& second = World().Create("Second").Add<Camera>();
    EXPECT_EQ(Camera::Main(), &second);
    second.Object().SetActive(false);
    EXPECT_EQ(Camera::Main(), &first);

    first.fieldOfView = 90;
    first.Object().SetRotation(Euler(0, 90, 0));
    // Turned to look along +x from (1, 2, 3), the camera sees the point 2 ahead, 2 up and 1 to the
    // right. At 90 degrees, 2 up at depth 2 is the top edge, so y is 0, and z holds the depth.
    EXPECT_LT(Distance(first.WorldToScreen({3, 4, 2}), Vec3(820, 0, 2)), 0.01f);
    EXPECT_LT(first.WorldToScreen({0, 2, 3}).z, 0);
    EXPECT_LT(Angle(first.ScreenPointToRay({820, 0}).direction, {2, 2, -1}), 0.1f);
}

} // namespace
} // namespace drennholt
