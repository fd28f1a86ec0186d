/*
 * Keeps the list of spawned characters and tells which of them is this peer's own. Adding goes
 * through EnsureExists, so no manager has to be placed beforehand. LocalCharacter only looks, and
 * returns none while there is no manager.
 */
#include "game/player/PlayerManager.h"

#include "game/player/FirstPersonController.h"

namespace drennholt {

PlayerManager& PlayerManager::EnsureExists() {
    if (instance())
        return *instance();
    // A placed manager that is not yet the instance is claimed before a new one is made.
    auto* placed = World().Find<PlayerManager>();
    PlayerManager& manager = placed ? *placed : World().Create("PlayerManager").Add<PlayerManager>();
    manager.BecomeInstance();
    return manager;
}

void PlayerManager::AddPlayer(FirstPersonController* player) {
    // Null and repeated additions are ignored.
    if (player && std::ranges::find(players, player, &Ref<FirstPersonController>::Get) == players.end())
        players.emplace_back(player);
}

FirstPersonController* PlayerManager::GetLocalPlayer() const {
    for (const auto& player : players)
        if (player && player->HasInputAuthority())
            return player.Get();
    return nullptr;
}

FirstPersonController* LocalCharacter() {
    const PlayerManager* manager = PlayerManager::instance();
    return manager ? manager->GetLocalPlayer() : nullptr;
}

} // namespace drennholt
