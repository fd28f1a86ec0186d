#pragma once

#include "engine/scene/Scene.h"

namespace drennholt {

/// For a test scene: strews things on the ground around the first character.
class RandomSpawner : public Component {
public:
    /// A spot with no ground under it stays empty.
    void SpawnObjects() const;

    /// Of the `NetworkTemplates`.
    std::vector<const Template*> prefabsToSpawn;
    int numberOfObjects = 50;
    float spawnRadius = 10;
};

} // namespace drennholt
