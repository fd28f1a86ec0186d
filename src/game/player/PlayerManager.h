#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Singleton.h"

namespace drennholt {

class FirstPersonController;

/// The scene's list of spawned characters.
class PlayerManager : public Component, public Singleton<PlayerManager> {
public:
    static PlayerManager& EnsureExists();

    void AddPlayer(FirstPersonController* player);
    void RemovePlayer(const FirstPersonController* player) { std::erase(players, player); }

    /// In the order in which they came.
    const std::vector<Ref<FirstPersonController>>& AllPlayers() const { return players; }
    /// None before this peer's own character has spawned.
    FirstPersonController* GetLocalPlayer() const;

private:
    void OnCreate() override { BecomeLastingInstance(/*keepAcrossLoads=*/false); }

    std::vector<Ref<FirstPersonController>> players;
};

/// This peer's own character, or none.
FirstPersonController* LocalCharacter();

} // namespace drennholt
