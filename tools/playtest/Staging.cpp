/*
 * Puts together what a picture needs in the current device's world: a generated level with its
 * lamp beams, a camera with a flashlight, or a bare studio around a subject. The level has to be
 * generated before beams are hung in it, and a flashlight needs a camera to hang from. The studio
 * derives everything from one number, the distance at which the subject just fits, which then
 * sizes its floor, its fog and the camera's far plane.
 */
#include "playtest/Staging.h"

#include "content/places/LampBeam.h"
#include "engine/dungeon/Dungeon.h"
#include "engine/render/Display.h"
#include "engine/render/Light.h"
#include "engine/render/LightBeam.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Place.h"
#include "game/run/SpawnManager.h"

namespace drennholt {

namespace {

constexpr int kTourSeed = 1;
constexpr Color kStudioGrey = Color::Hex(0x2b2e33);
constexpr float kStudioFieldOfView = 30;
constexpr float kStudioMargin = 1.12f;

void AddSun(Quat rotation, Color color, float intensity) {
    SceneObject& object = World().Create("Studio light");
    object.SetRotation(rotation);
    Light& light = object.Add<Light>(Light::Type::Directional);
    light.color = color;
    light.intensity = intensity;
}

/// From how far all of the subject is just in the picture. Each corner of its box is fitted at its own depth,
/// since the near end of something long, seen at an angle, looks larger than its middle.
float FramingDistance(const Bounds& subject, Quat facing) {
    const Vec2 screen = Service<Display>().Size();
    // How far the picture reaches sideways and upwards for each unit of depth, made smaller by the
    // margin. Upwards it is tan(15°) / 1.12, about 0.239; sideways that is multiplied by the
    // aspect ratio.
    const Vec2 slope = screen / screen.y * std::tan(glm::radians(kStudioFieldOfView) / 2) / kStudioMargin;
    const Quat toView = glm::inverse(facing);
    float distance = 0;
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 offset =
            Vec3(corner & 1 ? subject.max.x : subject.min.x, corner & 2 ? subject.max.y : subject.min.y,
                 corner & 4 ? subject.max.z : subject.min.z) -
            subject.Center();
        // In view space z grows away from the camera, so a corner with negative z is nearer than
        // the centre.
        const Vec3 seen = toView * offset;
        // A corner at depth distance + z fits if its offset is at most slope times that depth,
        // which is solved here for the distance. One that is 1 up and 0.5 nearer needs 1 / 0.239 +
        // 0.5, about 4.7. The largest need of the eight wins.
        distance =
            std::max(distance, std::max(std::abs(seen.x) / slope.x, std::abs(seen.y) / slope.y) - seen.z);
    }
    return distance;
}

} // namespace

void RunFor(double seconds) {
    // The bound is inclusive, so zero seconds still steps one frame, which the waiting loop in
    // GenerateLevel relies on.
    for (int frame = 0; frame <= RoundToInt(seconds / Clock::kFixedStep); ++frame)
        Device::Current().Step(Clock::kFixedStep);
}

const Level& GenerateLevel(const std::string& flow) {
    Dungeon& dungeon = World().Create("Dungeon").Add<Dungeon>();
    dungeon.flow = flow;
    dungeon.seed = kTourSeed;
    dungeon.Generate();
    // Generation goes on as frames pass, so the device has to be stepped for this loop to end.
    // Whether it succeeded shows only afterwards, in whether there is a level.
    while (dungeon.IsGenerating())
        RunFor(0);
    if (!dungeon.CurrentLevel())
        throw std::runtime_error("The level could not be built.");
    return *dungeon.CurrentLevel();
}

void HangLampBeams() {
    SpawnManager& director = World().Create("SpawnManager").Add<SpawnManager>();
    director.volumetricLightPrefab = &LampBeamTemplate();
    director.SpawnVolumetricLights();
}

Camera& AddCamera(Vec3 position, Vec3 target, float fieldOfView) {
    SceneObject& object = World().Create("Tour camera", position);
    object.LookAt(target);
    Camera& camera = object.Add<Camera>();
    camera.fieldOfView = fieldOfView;
    return camera;
}

void AddFlashlight(Camera& camera) {
    // As a child of the camera it keeps its place, to the right, below and a little ahead,
    // wherever the camera turns.
    SceneObject& object = camera.Object().AddChild("Flashlight", {0.22f, -0.2f, 0.2f});
    object.SetLocalRotation(Euler(-1, -2, 0));
    Light& light = object.Add<Light>(Light::Type::Spot);
    light.color = Color::Hex(0xfff4e0);
    light.intensity = 2.6f;
    light.range = 20;
    light.spotAngle = 56;
    LightBeam& beam = object.Add<LightBeam>();
    beam.color = light.color;
    beam.intensity = 0.07f;
}

Camera& AddStudio(const Bounds& subject, float yaw, float pitch) {
    // The half turn makes the camera look back at the subject's front: at yaw 0 it stands on the
    // positive z side.
    const Quat facing = Euler(pitch, 180 + yaw, 0);
    const float distance = FramingDistance(subject, facing);
    // The subject's far side lies at most half its diagonal behind the centre, so fog that begins
    // at this reach leaves it clear.
    const float reach = distance + Length(subject.Size());

    const Vec3 ground(subject.Center().x, subject.min.y, subject.Center().z);
    const Vec3 half(3 * reach, 0, 3 * reach);
    MeshBuilder floor;
    // The box's top is level with the subject's lowest point, so the subject stands on it.
    floor.AddBox({ground - half - kUp, ground + half});
    Scenery set{.ambient = {0.42f, 0.43f, 0.46f}};
    set.Add(floor.Build(), std::make_shared<const Material>(Material{.color = Color::Hex(0x9a9da3)}));
    World().Create("Studio").Add<Place>(std::move(set), Fog{kStudioGrey, reach, 3 * reach});

    AddSun(Euler(38, 180 + yaw + 40, 0), Color::Hex(0xfff6ea), 0.95f);
    AddSun(Euler(20, yaw - 35, 0), Color::Hex(0xdce8ff), 0.5f);

    Camera& camera =
        AddCamera(subject.Center() - facing * kForward * distance, subject.Center(), kStudioFieldOfView);
    camera.camcorder = 0;
    camera.farPlane = 3 * reach;
    return camera;
}

} // namespace drennholt
