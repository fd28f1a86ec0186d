/*
 * Replaces the local player's lobby identity with a character in the equipped skin. OnCreate turns
 * the configured list into a map keyed by normalised code, which has to be there before OnSpawned
 * asks PrefabFor for a template. The lookup falls from the skin to the main skin and then to
 * playerPrefab; if that is null too, nothing is spawned.
 */
#include "game/player/PlayerSpawner.h"

#include "engine/core/Text.h"
#include "game/player/PlayerData.h"
#include "game/player/SkinManager.h"
#include "net/session/NetworkRunner.h"

namespace drennholt {

namespace {

constexpr Vec3 kSpawnPosition{0, 1, 0};

// Gives map keys and lookups one form: " red " becomes "RED", and a blank code becomes the default
// skin.
std::string NormalizeSkinCode(std::string_view skinCode) {
    return IsBlank(skinCode) ? std::string(kDefaultSkin) : ToUpper(Trim(skinCode));
}

} // namespace

bool SpawnLocalPlayer(NetworkRunner& runner, const Template& prefab) {
    const Ref<NetworkObject> object = runner.Spawn(prefab, kSpawnPosition, kNoRotation, runner.LocalPlayer());
    if (object)
        runner.SetPlayerObject(*object);
    return static_cast<bool>(object);
}

void PlayerSpawner::OnCreate() {
    for (const auto& [skinCode, prefab] : playerPrefabs) {
        const std::string code = NormalizeSkinCode(skinCode);
        // The raw code is tested for blanks, because the normalised one would already be the
        // default skin's key.
        if (prefab && !IsBlank(skinCode) && !prefabsBySkin.emplace(code, prefab).second)
            LogWarning("PlayerSpawner: Duplicate prefab mapping for skin '{}' ignored.", code);
    }
}

void PlayerSpawner::OnSpawned() {
    if (const Ref<NetworkObject> current = Runner()->LocalPlayerObject()) {
        const auto* identity = current->Object().Get<PlayerData>();
        // A player object that is no lobby identity stays, so that nobody who has a character gets
        // a second.
        if (!identity || !identity->IsLobbyIdentity())
            return;
        current->Despawn();
    }
    if (const Template* prefab = PrefabFor(EquippedSkin()))
        SpawnLocalPlayer(*Runner(), *prefab);
}

const Template* PlayerSpawner::PrefabFor(std::string_view skinCode) const {
    const std::string code = NormalizeSkinCode(skinCode);
    if (const auto found = prefabsBySkin.find(code); found != prefabsBySkin.end())
        return found->second;

    const std::string mainCode = NormalizeSkinCode(mainSkinCode);
    LogWarning("PlayerSpawner: No prefab mapped for skin '{}'. Falling back to '{}'.", code, mainCode);
    if (const auto found = prefabsBySkin.find(mainCode); found != prefabsBySkin.end())
        return found->second;

    if (!playerPrefab)
        LogError("PlayerSpawner: No fallback player prefab is assigned.");
    return playerPrefab;
}

} // namespace drennholt
