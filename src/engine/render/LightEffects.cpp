/*
 * Turns beams and baked lamps into what one frame shows of them: additive meshes in the plan's
 * `blended`, a haze, or sheens. `AddBeam` and `AddLampEffects` read the plan's view, and the
 * latter its quality and flicker too, so these must be set first. Brightness travels as vertex
 * alpha on the unlit material from `Glowing`. `Seen` traces lamps against the baked walls, for
 * halos and sheens alike, while beams go by the caller's `Sight`.
 */
#include "engine/render/LightEffects.h"

#include "engine/render/Shading.h"
#include "engine/render/bake/LampLight.h"
#include "engine/scene/SceneObject.h"

namespace drennholt {

namespace {

constexpr int kBeamSides = 12;
constexpr int kBeamRings = 4;
/// A beam that starts this close to the camera, and points its way, is the player's own.
constexpr float kOwnBeamReach = 1;
constexpr float kOwnBeamCosine = 0.7f;
/// Where along such a beam its veil is centred.
constexpr float kHazeDistance = 3;

constexpr int kSightRays = 5;
constexpr float kHaloStrength = 0.5f;
/// Sheen comes from the lamps nearest to a point this far ahead, and never from beyond the reach.
constexpr float kSheenAhead = 9;
constexpr float kSheenReach = 16;
constexpr float kSheenFade = 1.5f;

// Alpha falls to 0 at the circle that touches the edges, so that the sprite's square outline does
// not show. Half-way out, `squared` is 0.25, which gives 0.75 * 0.75 / 2.75, or about 0.2.
Bitmap DrawHalo() {
    constexpr int kSize = 64;
    Bitmap halo(kSize, kSize, 1);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float squared = LengthSquared(Vec2(x, y) * (2.0f / (kSize - 1)) - 1.0f);
            const float inside = Clamp01(1 - squared);
            halo.Set(x, y, kWhite.WithAlpha(inside * inside / (1 + 7 * squared)));
        }
    return halo;
}

std::shared_ptr<const Material> Glowing(std::shared_ptr<const Texture> texture) {
    return std::make_shared<const Material>(
        Material{.texture = std::move(texture), .unlit = true, .blend = BlendMode::Additive});
}

// The angle is the whole width, hence the half: by default, 5 along, it is 0.03 + 5 * tan(20°), or
// about 1.85.
float RadiusAt(const LightBeam& beam, float distance) {
    return beam.startRadius + distance * std::tan(glm::radians(beam.angle) / 2);
}

std::shared_ptr<const Mesh> BeamCone(const LightBeam& beam) {
    const SceneObject& object = beam.Object();
    MeshBuilder cone;
    for (int ring = 0; ring <= kBeamRings; ++ring) {
        const float along = static_cast<float>(ring) / kBeamRings;
        // An intensity of 0.1 gives 0.2, 0.1125, 0.05, 0.0125 and 0 from ring to ring, so that the
        // cone has no visible end.
        const Color color = beam.color.WithAlpha(2 * beam.intensity * (1 - along) * (1 - along));
        // The last side lies on the first, so a ring has 13 vertices, and the quads count back by
        // 13 to reach the ring before.
        for (int side = 0; side <= kBeamSides; ++side) {
            const Vec3 outward = object.Rotation() * AngleAxis(360.0f * side / kBeamSides, kForward) * kRight;
            const Vec3 position = object.Position() + object.Forward() * along * beam.length +
                                  outward * RadiusAt(beam, along * beam.length);
            const std::uint32_t vertex = cone.AddVertex({position, outward, {}, color});
            if (ring > 0 && side > 0)
                cone.AddQuad(vertex, vertex - 1, vertex - kBeamSides - 2, vertex - kBeamSides - 1);
        }
    }
    return cone.Build();
}

// For the beams that `AddBeam` sends here, the centre is more than 3 * 0.7 - 1 = 1.1 ahead of the
// eye, so the depth that it is divided by stays well off 0. The radius comes from projecting a
// second point, raised by the cone's radius along the view's own up.
Haze HazeOf(const LightBeam& beam, const View& view) {
    const auto project = [&](Vec3 offset) {
        const Vec3 centre = beam.Object().Position() + beam.Object().Forward() * kHazeDistance;
        const Vec3 local = glm::inverse(view.rotation) * (centre - view.eye) + offset;
        return Vec2(local) / local.z / view.halfHeight;
    };
    const Vec2 centre = project({});
    return {Rgb(beam.color) * beam.intensity, centre,
            Distance(centre, project(kUp * RadiusAt(beam, kHazeDistance)))};
}

/// How much of a lamp's light gets to the eye past the walls and the flicker, from 0 to 1.
float Seen(const Lamp& lamp, const FramePlan& plan, const LightBlockers& walls) {
    const LampLight light(lamp);
    int seen = 0;
    for (int ray = 0; ray < kSightRays; ++ray)
        seen += walls.Block(light.PointOnLamp(ray, kSightRays), plan.view.eye) ? 0 : 1;
    // Three clear rays of five give 0.6, which a flicker of 0.5 takes down to 0.3.
    return static_cast<float>(seen) / kSightRays * (lamp.state == Lamp::State::Flickering ? plan.flicker : 1);
}

void AddHalos(FramePlan& plan, const BakedScenery& baked) {
    static const auto kMaterial = Glowing(std::make_shared<const Texture>(DrawHalo()));
    MeshBuilder halos;
    for (const Lamp& lamp : baked.lamps) {
        if (lamp.glow <= 0 || !plan.Sees({lamp.position - lamp.glow, lamp.position + lamp.glow}))
            continue;
        const Vec3 toEye = plan.view.eye - lamp.position;
        // The root evens out the lamp's spread: 0.25 becomes 0.5. At 0 no rays are traced.
        const float facing = std::sqrt(LampLight(lamp).Spread(Normalized(toEye)));
        const float strength = facing > 0 ? kHaloStrength * facing * Seen(lamp, plan, baked.walls) : 0;
        if (strength <= 0)
            continue;
        // Drawn nearer than the lamp, and smaller to match, so that the ceiling does not cut it in half.
        const float nearer = std::min(2 * lamp.glow / Length(toEye), 0.5f);
        // A glow of 0.5 seen from 4 away gives a `nearer` of 0.25: the sprite moves to 3 away and
        // shrinks from 1 to 0.75, so it looks as large as before. The cap of a half keeps it from
        // reaching the eye.
        AddSprite(halos,
                  {.position = lamp.position + toEye * nearer,
                   .size = Vec2(2 * lamp.glow * (1 - nearer)),
                   .color = lamp.color.WithAlpha(strength)},
                  plan.view.rotation);
    }
    // One mesh does for all, as added light needs no order among the halos. Its bounds are just
    // the eye, which puts it last among what is blended.
    if (!halos.IsEmpty())
        plan.blended.push_back(
            {.part = {halos.Build(), kMaterial}, .bounds = {plan.view.eye, plan.view.eye}});
}

void AddSheens(FramePlan& plan, const BakedScenery& baked) {
    const Vec3 focus = plan.view.eye + Horizontal(plan.view.rotation * kForward) * kSheenAhead;
    struct Candidate {
        float distance;
        LampSheen sheen;
    };
    std::vector<Candidate> candidates;
    for (const Lamp& lamp : baked.lamps) {
        const float distance = Distance(lamp.position, focus);
        // The cheap tests come first, to spare the rays for lamps that could not count.
        const float seen = distance < kSheenReach && lamp.glow > 0 ? Seen(lamp, plan, baked.walls) : 0;
        if (seen > 0)
            candidates.push_back({distance, {lamp.position, ToLinear(lamp.color) * lamp.intensity * seen}});
    }
    std::ranges::sort(candidates, {}, &Candidate::distance);

    // Each has faded out by the time that another takes its place.
    const std::size_t count = std::min(candidates.size(), FramePlan::kMostSheens - plan.sheens.size());
    // This is the distance of the nearest lamp left out. If it is 10, a lamp at 9.25 shows at half
    // strength and one at 8.5 in full, so two lamps that change places are both at 0 then.
    const float cutOff = count < candidates.size() ? candidates[count].distance : kSheenReach;
    for (const auto& [distance, sheen] : std::span(candidates).first(count))
        plan.sheens.push_back({sheen.position, sheen.light * Clamp01((cutOff - distance) / kSheenFade)});
}

} // namespace

void AddSprite(MeshBuilder& sprites, const Particle& particle, Quat facing) {
    // Taken before the corners are added, since the quad's indices count from it.
    const auto first = static_cast<std::uint32_t>(sprites.mesh.vertices.size());
    const std::array<Vec2, 4> corners = particle.Corners();
    for (std::size_t index = 0; index < corners.size(); ++index)
        sprites.AddVertex({particle.position + facing * Vec3(corners[index], 0), facing * -kForward,
                           kCornerUvs[index], particle.color});
    sprites.AddQuad(first, first + 1, first + 2, first + 3);
}

void AddBeam(FramePlan& plan, const LightBeam& beam, const Sight& sight) {
    const Vec3 start = beam.Object().Position();
    if (Distance(start, plan.view.eye) < kOwnBeamReach &&
        glm::dot(beam.Object().Forward(), plan.view.rotation * kForward) > kOwnBeamCosine) {
        // A plan has room for one haze, so a later beam of this kind replaces it. No cone is drawn
        // for it.
        plan.haze = HazeOf(beam, plan.view);
        return;
    }
    const Vec3 end = start + beam.Object().Forward() * beam.length;
    const float radius = RadiusAt(beam, beam.length);
    // Both ends are grown by the radius of the far one, the wider, so the box is roomy at the
    // start but holds the whole cone.
    const Bounds bounds{glm::min(start, end) - radius, glm::max(start, end) + radius};
    if (sight.Sees(bounds))
        plan.blended.push_back(
            {.part = {BeamCone(beam), Glowing(nullptr)}, .bounds = bounds, .isBeam = true});
}

void AddLampEffects(FramePlan& plan, const BakedScenery& baked) {
    AddHalos(plan, baked);
    if (plan.quality == Quality::High)
        AddSheens(plan, baked);
}

} // namespace drennholt
