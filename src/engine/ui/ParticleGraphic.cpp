/*
 * Plays an effect from nothing but its start time: the particles are worked out anew from the
 * elapsed time at each call, and Paint hands them to the painter as four-cornered fans. Without a
 * start time there are none.
 */
#include "engine/ui/ParticleGraphic.h"

#include "engine/scene/Device.h"
#include "engine/ui/Painter.h"

namespace drennholt {

void ParticleGraphic::Play() {
    startTime = Time().UnscaledNow();
}

std::vector<Particle> ParticleGraphic::Particles() const {
    if (!startTime)
        return {};
    return effect->At(Time().UnscaledNow() - *startTime, static_cast<std::uint32_t>(Object().Id()));
}

void ParticleGraphic::Paint(Painter& painter) {
    const Material& material = *effect->material;
    for (const Particle& particle : Particles()) {
        const std::array<Vec2, 4> corners = particle.Corners();
        std::array<DrawList::Vertex, 4> quad;
        // Positions are taken from the middle of the area: at 150 units per metre, a particle 0.5
        // to the right lands 75 units right of it. The area's tint is left to Fan.
        for (std::size_t index = 0; index < quad.size(); ++index)
            quad[index] = {painter.Size() / 2.0f + (Vec2(particle.position) + corners[index]) * unitsPerMetre,
                           kCornerUvs[index], particle.color * material.color * color};
        painter.Fan(quad, material.texture);
    }
}

} // namespace drennholt
