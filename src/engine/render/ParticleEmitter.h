#pragma once

#include "engine/render/ParticleEffect.h"
#include "engine/scene/Component.h"

namespace drennholt {

/// Shows an effect at its object, from the start each time it is enabled, in game time. The particles move,
/// turn and scale with the object.
class ParticleEmitter : public Component {
public:
    explicit ParticleEmitter(std::shared_ptr<const ParticleEffect> effect) : effect(std::move(effect)) {}

    /// From the start.
    void Play();
    /// Gives off no more. Those in the air live out their lives.
    void Stop();

    std::vector<Particle> Particles() const;

    std::shared_ptr<const ParticleEffect> effect;

private:
    void OnEnable() override { Play(); }

    double startTime = 0;
    double stoppedAt = kInfinity;
};

} // namespace drennholt
