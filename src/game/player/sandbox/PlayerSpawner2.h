#pragma once

#include "engine/scene/Scene.h"
#include "net/session/NetworkBehaviour.h"

namespace drennholt {

/// For a test scene: gives the local player one template, whatever their skin, unless they have an object.
class PlayerSpawner2 : public NetworkBehaviour {
public:
    /// One of the `NetworkTemplates`.
    const Template* playerPrefab = nullptr;

private:
    void OnCreate() override { StartRoutine(SpawnLater()); }
    void OnSpawned() override { SpawnPlayer(); }
    void OnPlayerJoined(PlayerId player) override;
    Routine SpawnLater();
    void SpawnPlayer() const;
};

} // namespace drennholt
