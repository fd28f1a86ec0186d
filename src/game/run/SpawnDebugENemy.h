#pragma once

#include "net/session/NetworkBehaviour.h"

namespace drennholt {

struct Template;

/// A testing aid: when it is itself spawned, its state authority spawns one template where it stands, or at
/// `overrideSpawnPoint`, with no input authority. So a tester puts any enemy exactly where it should meet a
/// player, held by the peer that spawned the spawner. It places nothing on the navigation mesh; a walker
/// finds the mesh by itself.
class SpawnDebugENemy : public NetworkBehaviour {
public:
    /// One of the `NetworkTemplates`; set before the spawner is spawned.
    const Template* prefabToSpawn = nullptr;
    /// Its position and rotation are taken, when set, instead of the spawner's own.
    Ref<SceneObject> overrideSpawnPoint;

    /// What it spawned, on its state authority; none before, or when nothing could be.
    const Ref<NetworkObject>& Spawned() const { return spawned; }

private:
    void OnSpawned() override;

    Ref<NetworkObject> spawned;
};

} // namespace drennholt
