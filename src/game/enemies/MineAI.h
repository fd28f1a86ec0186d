#pragma once

#include "engine/physics/Listeners.h"
#include "game/enemies/Enemy.h"

#include <set>

namespace drennholt {

class Collider;
struct Template;

/// A pressure mine at a level's mine spawn point. The player who steps on it arms it with a click; when that
/// player steps off, it goes off 0.3 s later. Each peer watches only its own player and asks the state
/// authority, which alone writes the two flags, counts down, hurts, pushes, sets off the mines beside it and
/// despawns it. Their callbacks play the click and the blast on every peer.
///
/// It is the one enemy without an agent or a state machine, and hurts players through their status.
class MineAI : public Enemy, public TriggerListener {
public:
    static constexpr float kPressDebounce = 0.5f;
    /// One explosion hit per player within this, so that a chain hurts once.
    static constexpr float kExplosionGrace = 0.12f;
    /// The most colliders one blast looks at.
    static constexpr std::size_t kMaxBlastColliders = 64;

    /// The damage at a distance from the blast: lethal within `killRange`, less to `damageRange`, then none.
    float DamageAt(float distance) const;

    Networked<bool> IsArmed{this, "IsArmed", &MineAI::OnIsArmedChanged};
    /// Final: the mine goes off.
    Networked<bool> HasExploded{this, "HasExploded", &MineAI::OnHasExplodedChanged};

    Rpc<> RPC_RequestArmMine{this, From::Anyone, To::StateAuthority, &MineAI::ArmMine};
    Rpc<> RPC_RequestDetonationSequence{this, From::Anyone, To::StateAuthority, &MineAI::StartCountdown};
    /// From an exploding neighbour; it acts only where this mine is held too.
    Rpc<> RPC_TriggerExplosionFromChainReaction{this, From::StateAuthority, To::StateAuthority,
                                                &MineAI::ExplodeFromChain};

    // Set by the template.
    /// A network template, spawned where the mine stood.
    const Template* explosionPrefab = nullptr;
    float killRange = 5;
    float damageRange = 6;
    float lethalDamage = 500;
    float nonLethalDamage = 50;
    float physicsForce = 70;
    float detonationDelay = 0.3f;
    AudioClipPtr minePress;
    AudioClipPtr mineDetonate;

private:
    void OnCreate() override;
    void OnFrame() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    /// Whether a collider belongs to this peer's own player; alive too, when `alive` is asked.
    bool Counts(const Collider& collider, bool alive) const;
    void ArmMine();
    void StartCountdown();
    Routine Countdown();
    void ExplodeFromChain();
    void OnIsArmedChanged();
    void OnHasExplodedChanged();
    void HurtAndPush() const;
    void SetOffNeighbours() const;
    void DespawnWithLevel();

    std::set<const Collider*> localPlayerColliders;
    RoutineHandle countdown;
    float pressDebounce = 0;
};

} // namespace drennholt
