/*
 * Gathers the material instances under the mesh root with their resting colours, then blends them
 * to red and back as OnFrame advances a normalised clock. Flash starts this on every peer through
 * the RPC when called on the state authority, and locally elsewhere. Materials with the overlay
 * properties are driven by one amount; the others have their emission and base colours mixed.
 */
#include "game/enemies/EnemyDamageFlash.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Device.h"

namespace drennholt {

namespace {

constexpr std::string_view kOverlay = "_ColorOverlay";
constexpr std::string_view kOverlayAmount = "_ColorOverlayAmount";
constexpr std::string_view kEmission = "_EmissionColor";
constexpr std::string_view kBaseColor = "_BaseColor";
constexpr std::string_view kColor = "_Color";
constexpr std::string_view kEmissionKeyword = "_EMISSION";

constexpr Color kRed{1, 0, 0, 1};
/// A glow beyond white, so that the flash shows in the dark.
constexpr Color kGlow{2.5f, 0, 0, 2.5f};

Color Mix(Color from, Color to, float t) {
    return from + (to - from) * t;
}

} // namespace

float EnemyDamageFlash::EaseOut(float time) {
    const float t = Clamp01(time);
    // One minus the smoothstep curve, flat at both ends: 0.25 gives about 0.84, 0.5 gives 0.5 and
    // 0.75 about 0.16.
    return 1 - t * t * (3 - 2 * t);
}

void EnemyDamageFlash::OnCreate() {
    Prepare();
}

void EnemyDamageFlash::Prepare() {
    materials.clear();
    prepared = true;
    SceneObject& root = meshRoot ? *meshRoot : Object();
    for (MeshRenderer* renderer : root.GetAllInChildren<MeshRenderer>(Inactive::Include))
        for (const std::shared_ptr<Material>& material : renderer->MaterialInstances()) {
            Tinted tinted{.material = material};
            if (material->HasProperty(kOverlay) && material->HasProperty(kOverlayAmount)) {
                material->SetColor(kOverlay, kRed);
                material->SetFloat(kOverlayAmount, 0);
                tinted.useOverlay = true;
                materials.push_back(tinted);
                // The overlay alone carries the flash here, so the emission and base colours of
                // this material are neither stored nor touched.
                continue;
            }
            if (material->HasProperty(kEmission)) {
                if (!material->IsKeywordEnabled(kEmissionKeyword))
                    material->EnableKeyword(kEmissionKeyword);
                // Restore writes these stored colours back, so they must be read while no flash
                // tints the material. StartFlash keeps to this by gathering again only when
                // nothing was gathered before.
                tinted.emission = material->GetColor(kEmission);
                tinted.useEmission = true;
            }
            if (material->HasProperty(kBaseColor) || material->HasProperty(kColor)) {
                tinted.base = material->GetColor(material->HasProperty(kBaseColor) ? kBaseColor : kColor);
                tinted.useBase = true;
            }
            materials.push_back(tinted);
        }
}

void EnemyDamageFlash::Flash() {
    if (!ShouldFlashRed)
        return;
    if (HasStateAuthority())
        Rpc_Flash();
    else
        StartFlash();
}

void EnemyDamageFlash::StartFlash() {
    // An empty list is gathered again at each flash, which picks up renderers that were added
    // after creation.
    if (!prepared || materials.empty())
        Prepare();
    // A hit during a flash starts it over at full strength; the resting colours stay as first
    // stored.
    time = 0;
    running = true;
}

void EnemyDamageFlash::OnFrame() {
    if (!running)
        return;
    time += speed * Time().Delta();
    // The last step restores the stored colours exactly instead of applying the curve's end. At
    // speed 2.5 and 60 frames a second that comes after about 24 frames.
    if (time >= 1) {
        running = false;
        Restore();
        return;
    }
    Apply(curve ? curve(Clamp01(time)) : 1 - Clamp01(time));
}

void EnemyDamageFlash::Apply(float strength) {
    const float amount = Clamp01(strength);
    for (const Tinted& tinted : materials) {
        // The list does not keep materials alive, so one destroyed since Prepare is skipped.
        const std::shared_ptr<Material> material = tinted.material.lock();
        if (!material)
            continue;
        if (tinted.useOverlay) {
            material->SetFloat(kOverlayAmount, strength);
            continue;
        }
        if (tinted.useEmission)
            material->SetColor(kEmission, Mix(tinted.emission, kGlow, amount));
        // At half strength a white base becomes (1, 0.5, 0.5).
        if (tinted.useBase)
            material->SetColor(material->HasProperty(kBaseColor) ? kBaseColor : kColor,
                               Mix(tinted.base, kRed, amount));
    }
}

void EnemyDamageFlash::Restore() {
    for (const Tinted& tinted : materials) {
        const std::shared_ptr<Material> material = tinted.material.lock();
        if (!material)
            continue;
        if (tinted.useOverlay)
            material->SetFloat(kOverlayAmount, 0);
        if (tinted.useEmission)
            material->SetColor(kEmission, tinted.emission);
        if (tinted.useBase)
            material->SetColor(material->HasProperty(kBaseColor) ? kBaseColor : kColor, tinted.base);
    }
}

} // namespace drennholt
