#pragma once

#include "engine/render/FramePlan.h"
#include "engine/render/LightBeam.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Sight.h"

// The light that is seen in the air and in the lens, as meshes made for one frame.

namespace drennholt {

/// Adds a quad at the particle's position that faces a camera with that rotation.
void AddSprite(MeshBuilder& sprites, const Particle& particle, Quat facing);

void AddBeam(FramePlan& plan, const LightBeam& beam, const Sight& sight);

/// The halos of the lamps in sight, over all else, and on "High" the sheen of the nearest.
void AddLampEffects(FramePlan& plan, const BakedScenery& baked);

} // namespace drennholt
