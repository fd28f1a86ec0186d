#include "content/enemies/EnemyTemplates.h"
#include "engine/core/DataNode.h"
#include "engine/model/Model.h"
#include "engine/render/ParticleEmitter.h"
#include "net/session/NetworkTemplates.h"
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
    // A mine going off beside another, as its blast template has it: fire, sparks and smoke together.
    stops.push_back({"effect-mine-blast",
                     [] {
                         AddEnemyTemplates();
                         AddModel(World().Create("Mine", {1.2f, 0, 0.6f}), "mine");
                         World().Instantiate(
                             *Service<NetworkTemplates>().Find(NetworkTemplates::KindOf(kExplosionTemplate)));
                         AddStudio({{-2.5f, 0, -2.5f}, {2.5f, 3.5f, 2.5f}});
                     },
                     0.25});
    return stops;
}

} // namespace drennholt
