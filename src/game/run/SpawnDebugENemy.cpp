/*
 * Spawns the assigned template once, on the state authority, as the spawner itself is spawned;
 * with none assigned it logs an error and spawns nothing.
 */
#include "game/run/SpawnDebugENemy.h"

#include "engine/core/Log.h"
#include "net/session/NetworkRunner.h"

namespace drennholt {

void SpawnDebugENemy::OnSpawned() {
    if (!HasStateAuthority())
        return;
    if (!prefabToSpawn) {
        LogError("{}: No prefab assigned to spawn!", Object().name);
        return;
    }
    const SceneObject& point = overrideSpawnPoint ? *overrideSpawnPoint : Object();
    spawned = Runner()->Spawn(*prefabToSpawn, point.Position(), point.Rotation(), kNoPlayer);
}

} // namespace drennholt
