/*
 * Turns game time into the age that `effect` is asked about, so `Play` and `Stop` only note times.
 */
#include "engine/render/ParticleEmitter.h"

#include "engine/scene/Device.h"

namespace drennholt {

void ParticleEmitter::Play() {
    startTime = Time().Now();
    stoppedAt = kInfinity;
}

void ParticleEmitter::Stop() {
    // The earlier stop wins, so a second call cannot let out more.
    stoppedAt = std::min(stoppedAt, Time().Now() - startTime);
}

std::vector<Particle> ParticleEmitter::Particles() const {
    return effect->At(Time().Now() - startTime, static_cast<std::uint32_t>(Object().Id()), stoppedAt);
}

} // namespace drennholt
