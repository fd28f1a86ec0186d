#pragma once

#include "engine/render/ParticleEffect.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <optional>

namespace drennholt {

/// Shows an effect from the middle of its rectangle, from the start each time it is enabled. It runs on real
/// time, as the pop-ups that it decorates do.
class ParticleGraphic : public Graphic {
public:
    explicit ParticleGraphic(std::shared_ptr<const ParticleEffect> effect) : effect(std::move(effect)) {}

    /// From the start.
    void Play();
    /// Takes away the particles that are in the air, too.
    void Stop() { startTime.reset(); }
    std::vector<Particle> Particles() const;

    std::shared_ptr<const ParticleEffect> effect;
    float unitsPerMetre = 150;

private:
    void OnEnable() override { Play(); }
    void Paint(Painter& painter) override;

    std::optional<double> startTime;
};

} // namespace drennholt
