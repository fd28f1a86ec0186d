#include "content/places/LampBeam.h"

#include "engine/dungeon/Dungeon.h"
#include "engine/physics/Queries.h"
#include "engine/render/LightBeam.h"

namespace drennholt {

namespace {

/// A lamp's point and the beam's start may differ by rounding, never by more.
constexpr float kSameSpot = 0.02f;
/// The ray that finds the floor starts clear of the lamp's own housing.
constexpr float kClearOfHousing = 0.15f;
/// However far a lamp reaches, the dust shows only near it.
constexpr float kLongestBeam = 4.5f;
constexpr float kShortestBeam = 0.8f;
/// A share of the lamp's cone: its light spreads wide, and its dust is thickest under it.
constexpr float kShareOfCone = 0.4f;
constexpr float kNarrowest = 20;
constexpr float kWidest = 60;
/// A faint haze at a lamp of intensity 1, and no more than twice that at the brightest.
constexpr float kHazePerIntensity = 0.12f;
constexpr float kMostHaze = 0.2f;

/// The level's lamp that shines from here, if a level is built and has one.
std::optional<Lamp> LampAt(Vec3 point) {
    for (const Dungeon* dungeon : World().FindAll<Dungeon>())
        if (const Level* level = dungeon->CurrentLevel())
            for (const auto& [prop, pose, state] : level->set->Contents().props)
                if (prop->lamp && Distance(pose * prop->lamp->position, point) < kSameSpot)
                    return prop->lamp;
    return std::nullopt;
}

void WireLampBeam(SceneObject& object) {
    const Lamp lamp = LampAt(object.Position()).value_or(Lamp{});
    LightBeam& beam = object.Add<LightBeam>();
    beam.color = lamp.color;
    beam.intensity = std::min(kHazePerIntensity * lamp.intensity, kMostHaze);
    beam.angle = std::clamp(lamp.angle * kShareOfCone, kNarrowest, kWidest);
    beam.startRadius = std::max(lamp.radius * 0.8f, 0.05f);
    // Down to the floor or whatever stands under it, so that the cone ends where the light lands.
    const Vec3 start = object.Position() + object.Forward() * kClearOfHousing;
    const float reach = std::min(lamp.range * 0.6f, kLongestBeam);
    const auto hit =
        Raycast(start, object.Forward(), reach, {.layers = Layer::Default, .triggers = Triggers::Ignore});
    beam.length = std::max(kShortestBeam, (hit ? hit->distance : reach) + kClearOfHousing);
}

} // namespace

const Template& LampBeamTemplate() {
    static const Template beam{"VolumetricLight", WireLampBeam};
    return beam;
}

} // namespace drennholt
