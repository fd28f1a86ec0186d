#include "engine/core/DataNode.h"
#include "engine/render/ParticleEmitter.h"
#include "playtest/Staging.h"
#include "playtest/Tour.h"

namespace drennholt {

std::vector<TourStop> EffectStops() {
    std::vector<TourStop> stops;
    for (const DataNode& node : DataNode::Load("data/particles.yaml").Fields()) {
        const auto effect = ParticleEffect::Load(node.Key());
        // A stream when it has filled out; a burst while it is young.
        const double seconds = effect->rate > 0 ? effect->life.y : effect->life.x / 2;
        const auto setUp = [effect] {
            World().Create("Effect").Add<ParticleEmitter>(effect);
            AddStudio({{-1.5f, 0, -1.5f}, {1.5f, 3, 1.5f}});
        };
        stops.push_back({"effect-" + node.Key(), setUp, seconds});
    }
    return stops;
}

} // namespace drennholt
