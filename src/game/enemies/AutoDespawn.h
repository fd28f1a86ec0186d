#pragma once

#include "net/session/NetworkBehaviour.h"

namespace drennholt {

/// Despawns its object `despawnTime` seconds after it is made, on the state authority. An object despawned
/// sooner takes the wait with it.
class AutoDespawn : public NetworkBehaviour {
public:
    float despawnTime = 3;

private:
    void OnCreate() override;
    void OnDespawned() override;
    Routine DespawnLater();

    RoutineHandle despawn;
};

} // namespace drennholt
