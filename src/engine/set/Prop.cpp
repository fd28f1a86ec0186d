/*
 * Reads a prop from its node and hands it out in two halves. What is drawn or gives light goes
 * into a Scenery; colliders, particles, sound and the tag go onto a SceneObject, which is needed
 * when NeedsObject() says so. Both halves should be given the same lamp state, as it picks the
 * materials in one and the hum in the other.
 */
#include "engine/set/Prop.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleEmitter.h"

#include <fmt/format.h>

namespace drennholt {

namespace {

/// One copy a material and state, so that all the dead lamps of a place are still one batch.
std::shared_ptr<const Material> InState(const std::shared_ptr<const Material>& material, Lamp::State state) {
    // Lit lamps and materials that do not glow need no copy and go on sharing the loaded one.
    if (state == Lamp::State::Lit || material->emission == kBlack)
        return material;
    // A loaded model keeps its materials for good, so an address is as good as a name.
    const auto key = fmt::format("{} {}", fmt::ptr(material.get()), EnumName(state));
    return CachedAsset<Material>(key, [&] {
        Material changed = *material;
        changed.flickers = state == Lamp::State::Flickering;
        changed.emissionEnabled = state != Lamp::State::Dead;
        return changed;
    });
}

std::vector<Bounds> ReadSolids(const DataNode& node) {
    if (node.IsMap())
        return {ReadBox(node)};
    std::vector<Bounds> solids;
    for (const DataNode& item : node.Items())
        solids.push_back(ReadBox(item));
    return solids;
}

Prop::Hum ReadHum(const DataNode& node) {
    constexpr SoundSettings kUsual{.volume = 0.4f, .nearDistance = 1.5f, .range = 10};
    node.AllowOnly({"clip", "volume", "pitch", "range"});
    Prop::Hum hum{node["clip"].LoadWith(AudioClip::Load), kUsual};
    node.Read("volume", hum.settings.volume);
    node.Read("pitch", hum.settings.pitch);
    node.Read("range", hum.settings.range);
    return hum;
}

} // namespace

// Drops any solids set before, so a `solid` has to be read after this.
void Prop::SetModel(std::shared_ptr<const Model> value) {
    model = std::move(value);
    solids = {model->GetBounds()};
}

void Prop::Read(const DataNode& node) {
    if (const DataNode* recipe = node.Find("model"))
        SetModel(recipe->IsMap() ? std::make_shared<const Model>(*recipe) : recipe->LoadWith(Model::Load));
    if (const DataNode* solid = node.Find("solid")) {
        // A box or a list replaces the solids, `false` removes them, and `true` keeps those
        // already there, such as the model's bounds.
        if (solid->IsMap() || solid->IsList())
            solids = ReadSolids(*solid);
        else if (!solid->As<bool>())
            solids.clear();
    }
    if (const DataNode* material = node.Find("ground"))
        ground = material->LoadWith(PhysicsMaterial::Load).name;
    if (const DataNode* light = node.Find("lamp"))
        lamp = ReadLamp(*light);
    if (const DataNode* hum = node.Find("sound"))
        sound = ReadHum(*hum);
    if (const DataNode* hum = node.Find("flickerSound"))
        flickerSound = ReadHum(*hum);
    if (const DataNode* effect = node.Find("particles"))
        particles = effect->LoadWith(ParticleEffect::Load);
    node.Read("tag", tag);
}

void Prop::AddTo(Scenery& scenery, const Mat4& matrix, Lamp::State state) const {
    if (model)
        for (const MeshPart& part : model->Parts())
            scenery.Add(part.mesh, InState(part.material, state), matrix);
    if (block)
        scenery.Add(block->Parts(), matrix);
    // Transformed() works on a copy, so the prop, which many placements may share, keeps its lamp
    // unchanged while this one gets its own state.
    if (lamp)
        scenery.lamps.emplace_back(Transformed(*lamp, matrix)).state = state;
}

// The state matters through the hum: a prop with nothing but a `sound` needs an object when lit
// and none when dead.
bool Prop::NeedsObject(Lamp::State state) const {
    return isSpot || !tag.empty() || !solids.empty() || particles || HumIn(state);
}

void Prop::AddTo(SceneObject& object, Lamp::State state) const {
    if (!tag.empty())
        object.SetTag(tag);
    for (const Bounds& solid : solids)
        object.Add<BoxCollider>(solid.Size(), solid.Center()).SetMaterial(ground);
    if (particles)
        object.Add<ParticleEmitter>(particles);
    if (const Hum* hum = HumIn(state))
        object.Add<AudioSource>(hum->settings).PlayWhileEnabled(hum->clip);
}

// A flickering lamp without a `flickerSound` falls back to the usual hum; a dead one is silent.
const Prop::Hum* Prop::HumIn(Lamp::State state) const {
    if (state == Lamp::State::Flickering && flickerSound)
        return &*flickerSound;
    return state != Lamp::State::Dead && sound ? &*sound : nullptr;
}

Bounds ReadBox(const DataNode& node) {
    // Including both points sorts the corners: (2, 0, 1) and (0, 3, 4) give a box from (0, 0, 1)
    // to (2, 3, 4). A box that is flat along an axis is refused.
    Bounds box;
    box.Include(node.Get<Vec3>("from"));
    box.Include(node.Get<Vec3>("to"));
    if (glm::any(glm::equal(box.Size(), Vec3(0))))
        node["to"].Fail("must differ from \"from\" along every axis");
    return box;
}

Lamp ReadLamp(const DataNode& node) {
    node.AllowOnly({"at", "direction", "angle", "color", "intensity", "range", "radius", "glow", "state"});
    Lamp lamp{.position = node.Get("at", Vec3(0))};
    node.Read("direction", lamp.direction);
    node.Read("angle", lamp.angle);
    node.Read("color", lamp.color);
    node.Read("intensity", lamp.intensity);
    node.Read("range", lamp.range);
    node.Read("radius", lamp.radius);
    node.Read("glow", lamp.glow);
    node.Read("state", lamp.state);
    return lamp;
}

Lamp Transformed(Lamp lamp, const Mat4& matrix) {
    lamp.position = matrix * Vec4(lamp.position, 1);
    // With w = 0 the direction turns with the matrix but is not shifted, and normalising takes out
    // any scale. The range and radius are not scaled.
    lamp.direction = Normalized(Vec3(matrix * Vec4(lamp.direction, 0)));
    return lamp;
}

} // namespace drennholt
