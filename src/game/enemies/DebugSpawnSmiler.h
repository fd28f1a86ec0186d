#pragma once

#include "engine/scene/Component.h"

namespace drennholt {

struct Template;

/// A testing aid in a scene: spawns an enemy at once, held by this peer, on the mesh where it stands or at
/// the object tagged "SpawnOnLevel".
class DebugSpawnSmiler : public Component {
public:
    void SpawnEnemyInstant(const Template& enemy);

    bool spawnOnLevel = false;
    bool spawnedSmiler = false;
    bool spawnedEnemy = false;
};

} // namespace drennholt
