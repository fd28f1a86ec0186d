/*
 * Relights the scene's probes from its lights when a key is pressed. The frame check starts a
 * routine that gathers the lights, works out each probe on a copy, and writes the copies back at
 * the end. The busy flag is set before the routine starts and stays set, so one component does
 * this once.
 */
#include "game/menu/LightProbeRuntime.h"

#include "engine/input/Input.h"
#include "engine/render/Light.h"
#include "engine/render/Place.h"
#include "engine/scene/Device.h"

namespace drennholt {

void LightProbeRuntime::OnFrame() {
    if (busy || !Controls().WasPressed(Key::Y))
        return;
    busy = true;
    StartRoutine(BakeProbes());
}

Routine LightProbeRuntime::BakeProbes() {
    LogInfo("Starting Probe");
    co_await NextFrame();
    const std::vector<Light*> lights = World().FindAll<Light>();
    LogInfo("Lights found");

    // A copy, so that a frame drawn meanwhile never sees half of the work.
    std::vector<std::pair<Place*, std::vector<LightProbe>>> places;
    for (Place* place : World().FindAll<Place>())
        places.emplace_back(place, std::vector<LightProbe>(place->Probes().begin(), place->Probes().end()));
    for (auto& [place, probes] : places)
        for (LightProbe& probe : probes) {
            // Old light is cleared first, since the calls below add to what a probe holds.
            probe.light.Clear();
            probe.light.AddAmbientLight(m_Ambient);
        }
    LogInfo("ProbesCleared");

    for (const Light* light : lights) {
        const Vec3 at = light->Object().Position();
        for (auto& [place, probes] : places)
            for (LightProbe& probe : probes) {
                // The direction points from the probe towards the light, hence the minus; lights
                // of other types add nothing.
                if (light->type == Light::Type::Directional)
                    probe.light.AddDirectionalLight(-light->Object().Forward(), light->color,
                                                    light->intensity);
                else if (light->type == Light::Type::Point)
                    SHAddPointLight(probe.light, probe.position, at, light->range, light->color,
                                    light->intensity);
            }
        LogInfo("Added Light: {}", light->Describe());
    }
    for (auto& [place, probes] : places)
        std::ranges::copy(probes, place->Probes().begin());
}

void LightProbeRuntime::SHAddPointLight(SphericalHarmonics& probe, Vec3 probePosition, Vec3 lightPosition,
                                        float range, Color color, float intensity) {
    const Vec3 toLight = lightPosition - probePosition;
    const float squared = glm::dot(toLight, toLight);
    const float distance = std::sqrt(squared);
    // A probe sitting on the light has no direction, and dividing by its distance would give no
    // valid one.
    const Vec3 direction = distance > 0.00001f ? toLight / distance : Vec3(0);
    // At distance 0 the weight is the full intensity, at half the range 1/7.25 of it, at the range
    // 1/26. It is not cut off beyond that.
    const float weight = intensity / (1 + 25 * squared / (range * range));
    probe.AddDirectionalLight(direction, color, weight);
}

} // namespace drennholt
