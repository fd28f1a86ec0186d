#pragma once

#include "engine/scene/Scene.h"
#include "game/profile/ProfileKeys.h"
#include "net/session/NetworkBehaviour.h"

#include <map>

namespace drennholt {

/// Spawns a template above the origin, as the object that stands for the local player. False on failure.
bool SpawnLocalPlayer(NetworkRunner& runner, const Template& prefab);

/// A scene object that gives each peer its own character as it comes up there, in the equipped skin.
class PlayerSpawner : public NetworkBehaviour {
public:
    struct SkinPlayerPrefab {
        std::string skinCode;
        /// One of the `NetworkTemplates`.
        const Template* prefab = nullptr;
    };

    /// Case and blanks around a code do not count. Of two entries for one skin, the first holds.
    std::vector<SkinPlayerPrefab> playerPrefabs;
    /// For a skin that has no entry; and failing that, the template.
    std::string mainSkinCode{kDefaultSkin};
    const Template* playerPrefab = nullptr;

private:
    void OnCreate() override;
    void OnSpawned() override;
    const Template* PrefabFor(std::string_view skinCode) const;

    std::map<std::string, const Template*> prefabsBySkin;
};

} // namespace drennholt
