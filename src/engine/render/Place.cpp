/*
 * Bakes scenery on a worker thread and keeps the result. `StartBake` moves the maker into the
 * task, and `Baked` moves the outcome from the future into `baked`, which answers from then on.
 * `FlickerAt` stands apart, and depends on the time alone.
 */
#include "engine/render/Place.h"

#include "engine/core/Program.h"
#include "engine/render/Noise.h"

namespace drennholt {

Place::Place(Scenery scenery, Fog fog)
    : fog(fog), bounds(scenery.WorldBounds()),
      makeScenery([scenery = std::move(scenery)]() mutable { return std::move(scenery); }) {}

Place::Place(const Bounds& bounds, std::function<Scenery()> makeScenery, Fog fog)
    : fog(fog), bounds(bounds), makeScenery(std::move(makeScenery)) {}

Place::~Place() {
    // A future from `std::async` waits for its task when destroyed, so the bake is told to stop
    // before the members go.
    stop.request_stop();
}

void Place::StartBake() {
    if (!baked && !baking.valid())
        baking = std::async(std::launch::async, [make = std::move(makeScenery), token = stop.get_token()] {
            // A bake's scratch is several times the size of what it makes.
            BakedScenery baked = Bake(make(), token);
            ReturnFreedMemory();
            return baked;
        });
}

bool Place::IsBaked() const {
    return baked || (baking.valid() && baking.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
}

const BakedScenery& Place::Baked() {
    if (!baked) {
        StartBake();
        // The empty result goes in first: if `get` throws, it stays, and the bake is not tried
        // again.
        baked.emplace();
        Guarded([this] { baked = baking.get(); });
    }
    return *baked;
}

std::span<LightProbe> Place::Probes() {
    if (!baked && !baking.valid())
        return {};
    Baked();
    return baked->probes.probes;
}

float FlickerAt(double time) {
    // Steady spells, broken by fits of stuttering.
    constexpr double kSpellLength = 0.7;
    constexpr double kStutterLength = 0.07;
    constexpr float kShareOfFits = 0.3f;
    constexpr float kDimmest = 0.06f;
    // About three in ten spells are fits. Within one, the brightness is drawn anew every 0.07
    // seconds: 0.06 for a draw up to 0.5, and full from 0.7.
    if (HashNoise(static_cast<std::uint32_t>(time / kSpellLength), 1) > kShareOfFits)
        return 1;
    const float chance = HashNoise(static_cast<std::uint32_t>(time / kStutterLength));
    return Lerp(kDimmest, 1.0f, glm::smoothstep(0.5f, 0.7f, chance));
}

} // namespace drennholt
