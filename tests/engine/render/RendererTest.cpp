/*
 * Renders small scenes into a bitmap and checks the colours at chosen points. A test fills the
 * world, calls Shoot to capture a picture, then uses At to project a world point through the
 * camera and read its pixel. BrightnessOf does all of that for one point in the rooms, moving the
 * camera as it goes. The later tests also count how often a texture's pixels are made, which shows
 * when they are dropped from memory or from the GPU.
 */
#include "engine/render/Renderer.h"

#include "Sets.h"
#include "engine/animation/Rig.h"
#include "engine/core/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Light.h"
#include "engine/render/LightBeam.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Place.h"
#include "engine/render/Shading.h"
#include "engine/render/gl/GpuCache.h"
#include "engine/render/gl/Shader.h"
#include "engine/window/GlContext.h"
#include "support/TestDevice.h"

namespace drennholt {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

constexpr Color kRed{1, 0, 0};
constexpr Color kGreen{0, 1, 0};
constexpr Color kBlue{0, 0, 1};

MATCHER_P(Is, color, "") {
    *result_listener << arg.r << " " << arg.g << " " << arg.b;
    // Alpha is left out, and 0.04 allows for about ten of 255 levels. Comparisons with EXPECT_EQ
    // have no such slack.
    return Distance(Rgb(arg), Rgb(color)) < 0.04f;
}

/// A clean camera at the origin, looking along z.
class RendererTest : public DeviceTest {
protected:
    RendererTest() {
        display.width = 320;
        display.height = 180;
        // With the camcorder on, the vignette and the grain would change the colours that tests
        // compare.
        camera.camcorder = 0;
    }

    void Shoot() {
        picture = renderer.Capture(*device);
        // GL keeps errors until they are asked for, so this catches one raised anywhere in the
        // capture.
        EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
    }

    void Shoot(Vec3 from, Vec3 target) {
        camera.Object().SetPosition(from);
        camera.Object().LookAt(target);
        Shoot();
    }

    Color At(Vec3 point) const {
        // Uses the camera's present pose, so it matches the picture only if the camera has not
        // moved since the last Shoot.
        const Vec3 pixel = camera.WorldToScreen(point);
        return picture.Get(pixel.x, pixel.y);
    }

    /// Of a point in the rooms, seen from above and to one side.
    float BrightnessOf(Vec3 point) {
        // The eye takes the point's side of x = 0, so the wall between the rooms does not hide the
        // point. The camera stays there afterwards.
        Shoot({point.x < 0 ? -1.5f : 1.5f, 2, -2}, point);
        return Brightness(Rgb(At(point)));
    }

    static MeshRenderer& AddBox(Vec3 at, Vec3 size, std::string_view material = "{}") {
        // The box is centred on its position. A size of 0 in z makes a flat pane facing the
        // camera.
        return World().Create("Box", at).Add<MeshRenderer>(BoxMesh(-size / 2.0f, size / 2.0f),
                                                           MaterialOf(material));
    }

    static Place& AddRooms(std::vector<Lamp> lamps = {}) {
        Scenery rooms = TwoRooms();
        rooms.lamps = std::move(lamps);
        // The fog starts at 50, far beyond the rooms, so it has no part in the brightness.
        return World().Create("Rooms").Add<Place>(std::move(rooms), Fog{.start = 50, .end = 60});
    }

    // Declared ahead of the renderer, so that it is created before it and destroyed after it: the
    // renderer's GL calls need a context.
    OffscreenContext context;
    Renderer renderer;
    Display& display = Service<Display>();
    Camera& camera = World().Create("Camera").Add<Camera>();
    Bitmap picture;
};

TEST_F(RendererTest, ALampMakesAPoolThatAWallStops) {
    AddRooms({LeftLamp()});
    // The two boxes are alike and differ only in the side of the wall they are on. Their tops are
    // at 1 + 0.15 = 1.15, where they are measured below.
    AddBox({-2, 1, 2}, Vec3(0.3f));
    AddBox({0.5f, 1, 2}, Vec3(0.3f));

    const float below = BrightnessOf({-2, 0, 0});
    const float aside = BrightnessOf({-2, 0, 3});
    EXPECT_GT(below, 0.6f);
    EXPECT_LT(aside, below - 0.1f);
    EXPECT_LT(BrightnessOf({-3.75f, 0, 3.75f}), aside * 0.75f) << "a corner";
    EXPECT_GT(BrightnessOf({-2, 3, 1}), 0.3f) << "the ceiling has only the bounce";
    EXPECT_THAT(BrightnessOf({1, 0, 0}), testing::FloatNear(0.12f, 0.04f)) << "dark, and not black";

    EXPECT_GT(BrightnessOf({-2, 1.15f, 2}), 0.5f) << "a moving thing near the lamp";
    EXPECT_LT(BrightnessOf({0.5f, 1.15f, 2}), 0.16f) << "one just behind the wall";
}

TEST_F(RendererTest, OnlyAFlickeringLampsLightComesAndGoes) {
    Lamp steady = LeftLamp();
    steady.position.x = 2;
    // The dead lamp shares its place with the flickering one, so any light from it would make the
    // left room brighter than the right.
    AddRooms({LeftLamp(Lamp::State::Flickering), LeftLamp(Lamp::State::Dead), steady});
    AddBox({-2, 1, 2}, Vec3(0.3f));

    // Time has to run until the flicker is at its full value; only then can the left floor match
    // the one under the steady lamp.
    ASSERT_TRUE(device->RunUntil([] { return FlickerAt(Time().Now()) == 1; }));
    const float lit = BrightnessOf({2, 0, 0});
    EXPECT_NEAR(BrightnessOf({-2, 0, 0}), lit, 0.03f);

    ASSERT_TRUE(device->RunUntil([] { return FlickerAt(Time().Now()) < 0.1f; }));
    EXPECT_LT(BrightnessOf({-2, 0, 0}), 0.2f);
    EXPECT_LT(BrightnessOf({-2, 1.15f, 2}), 0.25f);
    // Exactly equal, since the view is the same and nothing of the flickering lamp may reach this
    // room.
    EXPECT_EQ(BrightnessOf({2, 0, 0}), lit);
}

TEST_F(RendererTest, AFlashlightIsAConeAndCastsShadowsOnHigh) {
    AddRooms();
    Light& light = World().Create("Flashlight", {2, 1.5f, 0}).Add<Light>(Light::Type::Spot);
    light.range = 20;
    light.spotAngle = 40;
    // The light is 3.85 from this point. Half of its 40 degrees gives a radius of 3.85 * tan(20°),
    // about 1.4, so 1 to the right is inside the cone and 1.5 is outside.
    const Vec3 centre(2, 1.5f, 3.85f);
    const float lit = BrightnessOf(centre);
    EXPECT_GT(lit, 0.6f);
    EXPECT_THAT(BrightnessOf(centre + kRight), testing::AllOf(testing::Gt(0.2f), testing::Lt(lit - 0.2f)));
    EXPECT_LT(BrightnessOf(centre + 1.5f * kRight), 0.13f);

    AddBox({2, 1.5f, 0.6f}, Vec3(0.05f));
    // Below high quality the box in the beam casts no shadow, so the brightness does not change at
    // all.
    EXPECT_EQ(BrightnessOf(centre), lit);
    display.quality = Quality::High;
    EXPECT_LT(BrightnessOf(centre), 0.13f);
    // The box's front is 0.575 from the light, which spreads its half width of 0.025 to about 0.17
    // at the target. At 0.5 aside the light gets past.
    EXPECT_GT(BrightnessOf(centre + 0.5f * kRight), 0.4f);

    light.type = Light::Type::Point;
    // A point light has no cone, so the spot that was dark before is lit.
    EXPECT_GT(BrightnessOf(centre + 1.5f * kRight), 0.4f);
}

TEST_F(RendererTest, TheNearestPlaceGivesTheFog) {
    // Its origin is 500 away against 10 for the other, so its green must not show while both
    // exist.
    World().Create("Far").Add<Place>(TwoRooms({500, 0, 0}), Fog{kGreen, 0, 10});
    Place& near = World().Create("Near").Add<Place>(TwoRooms({0, -10, 0}), Fog{kBlue, 4, 20});
    const std::string_view red = R"({color: "#ff0000", unlit: true})";
    // The boxes stand before, within and beyond the blue fog's range of 4 to 20. At 12, halfway
    // through, a quarter of the red is left.
    AddBox({-1, 0, 3}, {0.5f, 0.5f, 0}, red);
    AddBox({0, 0, 12}, {1, 1, 0}, red);
    AddBox({5, 0, 21}, {2, 2, 0}, red);
    Shoot();
    EXPECT_THAT(At({-1, 0, 3}), Is(kRed));
    EXPECT_THAT(At({0, 0, 12}), Is(Color{0.25f, 0, 0.75f}));
    EXPECT_THAT(At({5, 0, 21}), Is(kBlue));

    near.Object().Destroy();
    Shoot();
    // The far place takes over however distant it is, and its fog is already full at 10.
    EXPECT_THAT(At({0, 0, 12}), Is(kGreen));
}

TEST_F(RendererTest, MaterialsBlendGlowAndFlash) {
    AddBox({0, 0, 6}, {20, 20, 0}, R"({color: "#0000ff", unlit: true})");
    AddBox({-2, 0, 4}, {1, 1, 0}, "{color: [1, 0, 0, 0.5], unlit: true, blend: Transparent}");
    // Added after the red pane but behind it. Green over blue gives (0, 0.5, 0.5), then red over
    // that gives (0.5, 0.25, 0.25); in the order of adding, the result would be (0.25, 0.5, 0.25).
    AddBox({-2, 0, 5}, {3, 1, 0}, "{color: [0, 1, 0, 0.5], unlit: true, blend: Transparent}");
    AddBox({0, 1, 4}, {1, 1, 0}, R"({color: "#ff0000", unlit: true, blend: Additive})");
    // Its alpha of 0.4 is too low for the cutout, so the wall behind shows and nothing is blended.
    AddBox({0, -1, 4}, {1, 1, 0}, "{color: [1, 0, 0, 0.4], blend: Cutout}");
    MeshRenderer& enemy = AddBox({2, 0, 4}, {1, 1, 0}, R"({color: "#000000", emission: [0, 2, 0]})");
    // A negative scale reverses the winding of the triangles, and the box has to show all the
    // same.
    enemy.Object().SetLocalScale({-1, 1, 1});
    Shoot();
    EXPECT_THAT(At({-2, 0, 4}), Is(Color{0.5f, 0.25f, 0.25f})) << "the nearer pane last";
    EXPECT_THAT(At({0, 1, 4}), Is(Color{1, 0, 1}));
    EXPECT_THAT(At({0, -1, 4}), Is(kBlue));
    EXPECT_THAT(At({2, 0, 4}), Is(kGreen));

    Material& skin = *enemy.MaterialInstances()[0];
    // The glow would otherwise add its green to the overlay. What remains is black mixed halfway
    // with red.
    skin.EnableKeyword("_EMISSION", false);
    skin.SetColor("_ColorOverlay", kRed);
    skin.SetFloat("_ColorOverlayAmount", 0.5f);
    Shoot();
    EXPECT_THAT(At({2, 0, 4}), Is(Color{0.5f, 0, 0}));

    camera.layers = LayerMask::All().Without(Layer::Ragdoll);
    enemy.Object().SetLayer(Layer::Ragdoll);
    Shoot();
    // The camera skips the layer, so the blue wall shows through where the enemy stands.
    EXPECT_THAT(At({2, 0, 4}), Is(kBlue));
}

TEST_F(RendererTest, BonesAndBlendShapesMoveAMesh) {
    struct Shove : PoseModifier {
        // The shift is scaled by the body's 0.1 in x, so 20 becomes 2 and brings the mesh from x =
        // -2 to 0.
        void ModifyPose(Pose& pose) override { pose.local[1].position.x += 20; }
    };
    MeshBuilder builder;
    builder.AddBox({Vec3(-0.2f), Vec3(0.2f)});
    // Ties every vertex to bone 1, the tip, which is the one that Shove moves.
    builder.mesh.skin.assign(builder.mesh.vertices.size(), {.bones = {1}});
    builder.mesh.blendShapes = {{"rise", std::vector(builder.mesh.vertices.size(), kUp)}};

    // At rest it is far out of the picture, so it is drawn only if it is culled by its pose.
    SceneObject& body = World().Create("Body", {-2, 0, 4});
    body.SetLocalScale(Vec3(0.1f, 1, 1));
    MeshRenderer& shown = body.Add<MeshRenderer>(builder.Build(), MaterialOf("{unlit: true}"));
    shown.rig = body.Add<Rig>(Skeleton::From(
        DataNode::Parse("bones: {root: {at: [0, 0, 0]}, tip: {parent: root, at: [0, 0, 0]}}", "test.yaml")));
    shown.rig->AddModifier(body.Add<Shove>(), PoseModifier::Order::Animator);
    // At a distance of 4 this sees at most about 1.6 to each side, which leaves the resting place
    // at x = -2 outside.
    camera.fieldOfView = 25;
    Shoot();
    EXPECT_THAT(At({0, 0, 4}), Is(kWhite));

    // Half of one unit up moves the box from -0.2..0.2 to 0.3..0.7, so the centre empties and 0.5
    // is covered.
    shown.SetBlendShapeWeight("rise", MeshRenderer::kFullWeight / 2);
    Shoot();
    EXPECT_THAT(At({0, 0, 4}), Is(kBlack));
    EXPECT_THAT(At({0, 0.5f, 4}), Is(kWhite));
}

TEST_F(RendererTest, HalosBeamsAndParticlesShowInTheAir) {
    Scenery night{.lamps = {{.position = {-2, 0, 5}, .angle = 360}, {.position = {2, 0, 5}, .angle = 360}}};
    // Stands between the camera and the right lamp. The line of sight to y = 0.25 passes above its
    // top, so black there means a missing halo and not a covered one.
    night.Add(BoxMesh({1.3f, -0.1f, 4.4f}, {2.3f, 0.1f, 4.5f}), MaterialOf(R"({color: "#000000"})"));
    World().Create("Night").Add<Place>(std::move(night));
    SceneObject& beam = World().Create("Beam", {0, 2, 5});
    // Points the beam straight down from y = 2, so (0, 1, 5) lies in it and (1, 1, 5) beside it.
    beam.SetRotation(LookRotation(-kUp, kForward));
    beam.Add<LightBeam>().intensity = 0.3f;
    World()
        .Create("Puff", {0, -2, 5})
        .Add<ParticleEmitter>(std::make_shared<ParticleEffect>(ParticleEffect{
            .material = MaterialOf("{unlit: true}"), .burst = 1, .speed = {}, .size = Vec2(0.5f)}));
    Shoot();
    EXPECT_GT(At({-2, 0.1f, 5}).r, 0.2f);
    EXPECT_THAT(At({2, 0.25f, 5}), Is(kBlack)) << "no halo round a hidden lamp";
    EXPECT_GT(At({0, 1, 5}).r, 0.1f);
    EXPECT_THAT(At({1, 1, 5}), Is(kBlack));
    EXPECT_GT(At({0, -2, 5}).r, 0.7f);

    // Just beside the camera and pointing the same way, so the view runs along the beam instead of
    // across it.
    beam.SetPose({0.2f, -0.2f, 0}, kNoRotation);
    Shoot();
    EXPECT_GT(At({0, 0, 5}).r, 0.2f) << "the player's own beam";
}

TEST_F(RendererTest, ACanvasStandsInTheSceneAndIsClipped) {
    AddBox({1, 0, 3}, {0.4f, 0.4f, 0}, R"({color: "#0000ff", unlit: true})");
    display.drawWorld.Connect(this, [](std::vector<PlacedDrawList>& canvases) {
        PlacedDrawList& canvas = canvases.emplace_back();
        // A canvas unit is 0.01 and its y runs downwards, so 400 by 200 covers x from -2 to 2 and
        // y from 1 to -1. The clip begins at 100, which is x = -1.
        canvas.toWorld = ComposeMatrix({-2, 1, 4}, kNoRotation, {0.01f, -0.01f, 1});
        canvas.list.clip = {{100, 0}, {400, 200}};
        canvas.list.AddRect({{0, 0}, {400, 200}}, kGreen);
    });
    Shoot();
    EXPECT_THAT(At({0, 0, 4}), Is(kGreen));
    EXPECT_THAT(At({-1.5f, 0, 4}), Is(kBlack));
    // The box is nearer than the canvas, so it has to hide it.
    EXPECT_THAT(At({1, 0, 3}), Is(kBlue));
}

TEST_F(RendererTest, TheScreenIsDrawnInOrderAfterTheCamcorder) {
    camera.camcorder = 1;
    // On a black background the vignette could not be seen.
    camera.background = {0.5f, 0.5f, 0.5f};
    Bitmap coverage(2, 2, 1);
    coverage.Set(0, 0, kWhite);
    const auto glyphs = std::make_shared<Texture>(coverage);
    display.drawScreen.Connect(this, [&](DrawList& list) {
        list.AddRect({{0, 0}, {40, 20}}, kRed);
        // Only the texture's top left pixel is set, so of the 16 by 16 square the first 8 by 8
        // turn green and the red below shows in the rest.
        list.AddRect({{0, 0}, {16, 16}}, kGreen, glyphs);
        list.clip = {{20, 0}, {30, 10}};
        list.AddRect({{0, 0}, {40, 20}}, kBlue.WithAlpha(0.5f));
    });
    Shoot();
    EXPECT_LT(picture.Get(319, 179).g, picture.Get(160, 90).g - 0.1f) << "the vignette";
    EXPECT_EQ(picture.Get(1, 1), kGreen);
    EXPECT_EQ(picture.Get(1, 14), kRed);
    EXPECT_THAT(picture.Get(20, 9), Is(Color{0.5f, 0, 0.5f}));
    // The clip takes in its start and leaves out its end: column 20 and row 9 are blended, column
    // 19 and row 10 are not.
    EXPECT_EQ(picture.Get(19, 9), kRed);
    EXPECT_EQ(picture.Get(20, 10), kRed);

    const Bitmap before = picture;
    device->Run(0.1);
    Shoot();
    EXPECT_NE(picture.pixels, before.pixels) << "the grain";

    // Fills the lower left quarter, so (1, 14) turns green only if the edit reaches the copy that
    // was already drawn.
    glyphs->Edit().Set(0, 1, kWhite);
    camera.SetEnabled(false);
    display.width = 200;
    Shoot();
    EXPECT_EQ(picture.width, 200);
    EXPECT_EQ(picture.Get(1, 14), kGreen);
    // With the camera off there is no background either, yet the screen's own list is still drawn.
    EXPECT_EQ(picture.Get(100, 90), kBlack);
}

TEST_F(RendererTest, ADrawnTextureLeavesItsPixelsToTheGpuUntilTheyAreRead) {
    int made = 0;
    // Hides the fixture's picture within this test, but At still reads the captured one.
    const auto picture = std::make_shared<Texture>(
        [&] {
            // Counts how often the pixels are made, the only sign from outside that the texture
            // had let them go.
            ++made;
            Bitmap pixels(2, 2);
            for (int corner = 0; corner < 4; ++corner)
                pixels.Set(corner % 2, corner / 2, kRed);
            return pixels;
        },
        TextureOptions{});
    World()
        .Create("Poster", {0, 0, 4})
        .Add<MeshRenderer>(BoxMesh({-1, -1, 0}, {1, 1, 0}),
                           std::make_shared<const Material>(Material{.texture = picture, .unlit = true}));
    // Taken before the first drawing, so the pixels have been made once by then.
    const std::shared_ptr<const Bitmap> held = picture->Pixels();
    EXPECT_EQ(picture->AverageColor(), Vec3(1, 0, 0));
    Shoot();
    Shoot();
    EXPECT_THAT(At({0, 0, 4}), Is(kRed));
    EXPECT_EQ(held->Get(1, 1), kRed) << "a reader's copy outlives the texture's";
    EXPECT_EQ(picture->Size(), Vec2(2, 2));
    EXPECT_EQ(picture->AverageColor(), Vec3(1, 0, 0));
    EXPECT_EQ(made, 1) << "the size and the colour are remembered, and the GPU keeps its copy";

    EXPECT_EQ(picture->Pixels()->Get(1, 1), kRed);
    // Reading after the drawing had to make them anew.
    EXPECT_EQ(made, 2);

    // What is edited cannot be made again, so it stays.
    picture->Edit().Set(1, 1, kGreen);
    Shoot();
    EXPECT_EQ(picture->Pixels()->Get(1, 1), kGreen);
    EXPECT_EQ(made, 2);
}

TEST_F(RendererTest, WhatGoesUnseenLongEnoughLeavesTheGpuAndComesBackWhenShown) {
    struct Poster {
        int made = 0;
        std::shared_ptr<Texture> picture;
        SceneObject* object = nullptr;
    };
    const auto hang = [](Poster& poster, Vec3 at, Color color, BlendMode blend) {
        poster.picture = std::make_shared<Texture>(
            [&poster, color] {
                ++poster.made;
                Bitmap pixels(2, 2);
                for (int corner = 0; corner < 4; ++corner)
                    pixels.Set(corner % 2, corner / 2, color);
                return pixels;
            },
            TextureOptions{});
        poster.object = &World().Create("Poster", at);
        poster.object->Add<MeshRenderer>(BoxMesh({-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}),
                                         std::make_shared<const Material>(Material{
                                             .texture = poster.picture, .unlit = true, .blend = blend}));
    };
    // Each needs a shader of its own, so the one that goes is not kept by the other.
    Poster away;
    Poster staying;
    hang(away, {-1, 0, 4}, kRed, BlendMode::Opaque);
    hang(staying, {1, 0, 4}, kGreen, BlendMode::Cutout);
    Shoot();

    away.object->SetActive(false);
    // Runs one frame more than the limit, so that the hidden poster is past it. The staying one is
    // drawn in each of these frames.
    for (int frame = 0; frame <= kFramesUnusedBeforeFreed; ++frame)
        renderer.DrawOffscreen(*device);
    away.object->SetActive(true);
    Shoot();
    EXPECT_THAT(At({-1, 0, 4}), Is(kRed));
    EXPECT_THAT(At({1, 0, 4}), Is(kGreen));
    EXPECT_EQ(away.made, 2) << "its pixels went with the GPU's copy, and were made again";
    EXPECT_EQ(staying.made, 1) << "what every frame draws stays up";
}

TEST_F(RendererTest, ABrokenShaderNamesItsFileAndLine) {
    const Shader::Source vertex{"fine.vert", "void main() { gl_Position = vec4(0.0); }"};
    const Shader::Source fragment{"broken.frag",
                                  "out vec4 result;\nvoid main() {\n    result = nonsense;\n}"};
    // The error is on the third line of the fragment source. The two lines of defines must not
    // shift that number.
    EXPECT_THAT([&] { Shader(vertex, fragment, "#define A\n#define B"); },
                ThrowsMessage<AssetError>(HasSubstr("broken.frag:3")));
}

} // namespace
} // namespace drennholt
