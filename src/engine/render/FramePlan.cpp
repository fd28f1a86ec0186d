/*
 * Gathers what one camera shows in a frame into sorted lists of draws and lights. `Planner` sets
 * up the view and fog first, then adds scenery, whose walls go into `sight` and hide what is
 * tested after them. Directional lights are summed before any mesh or particle asks `LightAt`, so
 * the order of the steps in `Run` matters. Lamp effects follow once the lists are sorted.
 */
#include "engine/render/FramePlan.h"

#include "engine/animation/Rig.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LightEffects.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Shading.h"
#include "engine/render/Sight.h"
#include "engine/scene/Device.h"

namespace drennholt {

namespace {

/// Lights what is in no place at all.
constexpr Color kDefaultAmbient{0.5f, 0.5f, 0.5f};
/// A posed body or a particle is never further than this from its object.
constexpr float kFurthestStray = 8;
// In degrees. The tangent of half the angle grows without end towards 180, and a projection needs
// it finite.
constexpr float kWidestSpot = 170;
/// Also keeps the hand that holds a flashlight out of its shadows.
constexpr float kSpotNearPlane = 0.3f;

// Null when there are no places, which callers take as being nowhere.
Place* NearestPlace(const std::vector<Place*>& places, Vec3 point) {
    const auto nearest = std::ranges::min_element(
        places, {}, [point](const Place* place) { return place->WorldBounds().DistanceTo(point); });
    return nearest == places.end() ? nullptr : *nearest;
}

// Pairs bones and boxes by index, up to the shorter list. The box is in the rig's space, and
// `AddParts` takes it on to the world.
Bounds PosedBounds(const Mesh& mesh, std::span<const Mat4> bones) {
    Bounds bounds;
    for (std::size_t bone = 0; bone < std::min(bones.size(), mesh.boneBounds.size()); ++bone)
        bounds.Include(mesh.boneBounds[bone].Transformed(bones[bone]));
    return bounds;
}

/// A face changes shape now and then, so a copy is cheaper than shaders that always could.
std::shared_ptr<const Mesh> WithBlendShapes(const std::shared_ptr<const Mesh>& mesh,
                                            const MeshRenderer& renderer) {
    std::shared_ptr<Mesh> shaped;
    for (const BlendShape& shape : mesh->blendShapes) {
        // The renderer's weight is a part of `kFullWeight`, while the rig's is already a share of
        // 1: half of the first and 0.25 of the second make 0.75.
        const float weight = renderer.BlendShapeWeight(shape.name) / MeshRenderer::kFullWeight +
                             (renderer.rig ? renderer.rig->BlendShapeWeight(shape.name) : 0);
        if (weight == 0)
            continue;
        // Copied at the first shape with a weight, so a face at rest goes on sharing its mesh. The
        // copy gets vertices, indices and skin alone, so bounds must be taken from the original
        // mesh.
        if (!shaped)
            shaped = std::make_shared<Mesh>(Mesh{mesh->vertices, mesh->indices, mesh->skin});
        for (std::size_t index = 0; index < shape.positions.size(); ++index)
            shaped->vertices[index].position += shape.positions[index] * weight;
        for (std::size_t index = 0; index < shape.normals.size(); ++index)
            shaped->vertices[index].normal += shape.normals[index] * weight;
    }
    return shaped ? shaped : mesh;
}

class Planner {
public:
    explicit Planner(const Camera& camera)
        : camera(camera), places(Shown<Place>()), plan(EmptyPlan()), sight(plan.view) {}

    // Moves the plan out at the end, so a planner serves for one frame; the `&&` allows the call
    // only on one that is given up.
    FramePlan Run() && {
        // Includes places that are inactive or on layers this camera leaves out, unlike the list
        // used below.
        for (Place* place : World().FindAll<Place>(Inactive::Include))
            place->StartBake();
        // The fog was chosen in the constructor from all shown places. From here on only those
        // within the far plane give scenery and light.
        std::erase_if(places, [this](const Place* place) {
            return place->WorldBounds().DistanceTo(plan.view.eye) > plan.view.farPlane;
        });
        // Must come before `AddScenery`, which goes by the rooms through `plan.Sees`.
        if (Place* place = NearestPlace(places, plan.view.eye))
            plan.roomsInSight = place->Baked().floorplan.RoomsInSight(plan.view);
        for (Place* place : places)
            AddScenery(place->Baked());
        for (const Light* light : Shown<Light>())
            AddLight(*light);
        for (const MeshRenderer* renderer : Shown<MeshRenderer>())
            renderer->Guarded([&] { AddParts(*renderer); });
        for (const ParticleEmitter* emitter : Shown<ParticleEmitter>())
            AddParticles(*emitter);
        for (const LightBeam* beam : Shown<LightBeam>())
            AddBeam(plan, *beam, sight);
        Sort();
        for (Place* place : places)
            AddLampEffects(plan, place->Baked());
        return std::move(plan);
    }

private:
    template <class T>
    std::vector<T*> Shown() const {
        std::vector<T*> shown = World().FindAll<T>();
        std::erase_if(shown, [this](const T* component) {
            return !component->IsLive() || !camera.layers.Contains(component->Object().GetLayer());
        });
        return shown;
    }

    // Runs while the planner is still being built, so it may use only `camera` and `places`. The
    // far plane is cut to the fog's end, since nothing shows beyond: 200 with fog ending at 60
    // gives 60. With no place, the background colour serves as fog that starts and ends at the far
    // plane.
    FramePlan EmptyPlan() const {
        const Display& display = Service<Display>();
        const SceneObject& eye = camera.Object();
        const Place* place = NearestPlace(places, eye.Position());
        const Fog fog = place ? place->fog : Fog{camera.background, camera.farPlane, camera.farPlane};
        return {.view = View(eye.Position(), eye.Rotation(), camera.fieldOfView,
                             display.Size().x / display.Size().y, camera.nearPlane,
                             std::min(camera.farPlane, fog.end)),
                .fog = fog,
                .quality = display.quality,
                .time = Time().Now(),
                .flicker = FlickerAt(Time().Now())};
    }

    void Add(MeshDraw draw) {
        // Read before `draw` is moved away. Cutout draws join the solid list but cast no shadow.
        const BlendMode blend = draw.part.material->blend;
        draw.castsShadow &= blend == BlendMode::Opaque;
        const bool isSolid = blend == BlendMode::Opaque || blend == BlendMode::Cutout;
        (isSolid ? plan.solid : plan.blended).push_back(std::move(draw));
    }

    void AddLight(const Light& light) {
        const SceneObject& object = light.Object();
        if (light.type == Light::Type::Directional) {
            // A directional light has no place or range, so it goes into the light of each object
            // rather than into `plan.lights`. The direction is turned to point back at the light.
            directional.AddDirectionalLight(-object.Forward(), light.color, light.intensity);
            return;
        }
        const Vec3 position = object.Position();
        // A cone needs its far end beyond its near plane, so a range of 0.3 or less is dropped,
        // for lights of other shapes too.
        if (light.intensity <= 0 || light.range <= kSpotNearPlane ||
            !sight.Sees({position - light.range, position + light.range}))
            return;
        LightDraw& draw = plan.lights.emplace_back(
            LightDraw{position, ToLinear(light.color) * light.intensity, light.range});
        if (light.type == Light::Type::Spot) {
            const float angle = std::clamp(light.spotAngle, 1.0f, kWidestSpot);
            draw.cone.emplace(position, object.Rotation(), angle, 1, kSpotNearPlane, light.range);
            // The angle is from edge to edge, so half of it is measured from the axis: 60 degrees
            // gives cos(30°), about 0.866.
            draw.edgeCosine = std::cos(glm::radians(angle / 2));
        }
    }

    /// From near to far, so that the walls of each room hide the rooms behind it.
    void AddScenery(const BakedScenery& baked) {
        std::multimap<float, const BakedScenery::Batch*> byDistance;
        for (const BakedScenery::Batch& batch : baked.batches)
            if (plan.Sees(batch.part.mesh->bounds))
                byDistance.emplace(batch.part.mesh->bounds.DistanceTo(plan.view.eye), &batch);

        // Each wall is tested against those already added, so walls behind nearer ones are not
        // added themselves.
        for (const auto& [distance, batch] : byDistance)
            if (batch->lightMapped && batch->part.material->blend == BlendMode::Opaque &&
                sight.Sees(batch->part.mesh->bounds))
                sight.AddWalls(*batch->part.mesh);
        // A second pass, because during the first a batch could be tested only against the walls
        // before it.
        for (const auto& [distance, batch] : byDistance)
            if (sight.Sees(batch->part.mesh->bounds))
                Add({.part = batch->part,
                     .bounds = batch->part.mesh->bounds,
                     .lightMap = batch->lightMapped ? baked.lightMap : nullptr,
                     .castsShadow = true});
    }

    SphericalHarmonics LightAt(Vec3 point) const {
        SphericalHarmonics light = directional;
        if (Place* place = NearestPlace(places, point)) {
            const LightProbe probe = place->Baked().probes.Sample(point, place->Baked().walls);
            // The flickering share of the probe's light follows the square of the flicker, and the
            // rest stays steady. At a flicker of 0.5 and a share of 0.4 the factor is 1 - 0.4 *
            // 0.75, or 0.7.
            light.Add(probe.light, Lerp(1.0f, plan.flicker * plan.flicker, probe.flickerShare));
        } else {
            light.AddAmbientLight(kDefaultAmbient);
        }
        return light;
    }

    bool MightShow(const SceneObject& object) const {
        // The reach grows with the scale but never falls below 8: a scale of 2 gives 16, and 0.5
        // still gives 8. The absolute value is for mirrored objects.
        const Vec3 reach = kFurthestStray * glm::max(glm::abs(object.WorldScale()), 1.0f);
        return sight.Sees({object.Position() - reach, object.Position() + reach});
    }

    void AddParts(const MeshRenderer& renderer) {
        // A cheap test that spares posing a body far out of sight. Without a rig the mesh's own
        // bounds serve at once.
        if (renderer.rig && !MightShow(renderer.Object()))
            return;
        std::vector<MeshDraw> draws;
        Bounds whole;
        for (const MeshPart& part : renderer.Parts()) {
            MeshDraw& draw = draws.emplace_back(MeshDraw{.part = part, .castsShadow = renderer.castsShadow});
            const bool skinned = renderer.rig && !part.mesh->skin.empty();
            if (skinned)
                draw.bones = renderer.rig->SkinMatrices();
            // Skinned vertices are brought by the bones into the rig's space, so the rig's matrix
            // takes them on, not the renderer's.
            draw.toWorld = (skinned ? renderer.rig->Object() : renderer.Object()).WorldMatrix();
            draw.bounds =
                (skinned ? PosedBounds(*part.mesh, draw.bones) : part.mesh->bounds).Transformed(draw.toWorld);
            whole.Include(draw.bounds);
        }
        // Parts are kept or dropped together and share the light at their common centre, so that
        // no seam shows between them. Blend shapes come after this, and what is hidden costs no
        // copy.
        if (!sight.Sees(whole))
            return;

        const SphericalHarmonics light = LightAt(whole.Center());
        for (MeshDraw& draw : draws) {
            draw.part.mesh = WithBlendShapes(draw.part.mesh, renderer);
            draw.light = light;
            Add(std::move(draw));
        }
    }

    void AddParticles(const ParticleEmitter& emitter) {
        const SceneObject& object = emitter.Object();
        if (!MightShow(object))
            return;
        MeshBuilder sprites;
        for (const Particle& particle : emitter.Particles()) {
            Particle placed = particle;
            // The sprites are built in world space and turned to the camera, so the draw needs no
            // matrix. Their size follows the x scale alone.
            placed.position = object.ToWorld(particle.position);
            placed.size *= object.WorldScale().x;
            AddSprite(sprites, placed, plan.view.rotation);
        }
        const std::shared_ptr<const Mesh> mesh = sprites.Build();
        if (!sight.Sees(mesh->bounds))
            return;
        // A cloud has no side that faces the light.
        SphericalHarmonics light;
        light.coefficients[0] = LightAt(mesh->bounds.Center()).Average();
        Add({.part = {mesh, emitter.effect->material}, .bounds = mesh->bounds, .light = light});
    }

    void Sort() {
        const Vec3 eye = plan.view.eye;
        // Of two boxes that the eye is in, the smaller is more often in front.
        std::ranges::stable_sort(plan.solid, {}, [eye](const MeshDraw& draw) {
            // Near ones first, so that they hide what comes later. For two boxes around the eye
            // with centres 2 and 10 away, the keys are 0.5 and 2.5.
            return draw.bounds.DistanceTo(eye) + Distance(draw.bounds.Center(), eye) / 4;
        });
        // Farthest first, since blending needs what lies behind to be there already.
        std::ranges::stable_sort(plan.blended, std::greater(),
                                 [eye](const MeshDraw& draw) { return draw.BlendDistance(eye); });
        std::ranges::stable_sort(plan.lights, {}, [eye](const LightDraw& light) {
            // False sorts before true, so lights with a cone come first, and within each group the
            // nearest.
            return std::pair(!light.cone, Distance(light.position, eye));
        });
    }

    // Members are initialised in this order: `EmptyPlan` reads `camera` and `places`, and `sight`
    // is built from the plan's view. Reordering them would read what is not yet built.
    const Camera& camera;
    std::vector<Place*> places;
    FramePlan plan;
    Sight sight;
    SphericalHarmonics directional;
};

} // namespace

float MeshDraw::BlendDistance(Vec3 eye) const {
    // What is baked, such as water and stains, lies behind whatever moves on it.
    constexpr float kBehindAllElse = 1e4f;
    // Baked blended parts are thus drawn first: one at 5 counts as 10005. They keep their order
    // among themselves, as the same amount is added to each.
    return Distance(bounds.Center(), eye) + (part.mesh->bakedLight.empty() ? 0 : kBehindAllElse);
}

// Without a cone the light is a ball, and a box exactly at its range is not reached.
bool LightDraw::Reaches(const Bounds& bounds) const {
    return cone ? cone->Sees(bounds) : bounds.DistanceTo(position) < range;
}

bool FramePlan::Sees(const Bounds& bounds) const {
    const auto holdsSome = [&bounds](const Bounds& room) { return room.Overlaps(bounds); };
    // Unknown rooms leave the view alone to decide, while a known but empty list would let nothing
    // through.
    return view.Sees(bounds) && (!roomsInSight || std::ranges::any_of(*roomsInSight, holdsSome));
}

FramePlan PlanFrame(const Camera& camera) {
    return Planner(camera).Run();
}

} // namespace drennholt
