#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/navigation/NavAgent.h"
#include "game/enemies/EnemyDamageFlash.h"
#include "game/enemies/EnemyTargets.h"
#include "game/player/PlayerDamageSystem.h"
#include "net/session/NetworkBehaviour.h"

#include <optional>

namespace drennholt {

class Animator;

/// What every enemy shares, so that a kind's own class is only its state machine.
///
/// Its state authority decides everything: state, targets, moves, timers and damage. The other peers see it
/// through its network transform, its networked properties and the presentation RPCs below. A kind derives
/// from `Enemy`, declares its own networked state, and fills in the hooks:
///
///     class MineAI : public Enemy, public TriggerListener {
///         Networked<bool> IsArmed{this, "IsArmed", &MineAI::OnIsArmedChanged};
///         Networked<bool> HasExploded{this, "HasExploded", &MineAI::OnHasExplodedChanged};
///         Rpc<> RPC_RequestArmMine{this, From::Anyone, To::StateAuthority, &MineAI::ArmMine};
///     };
///
/// The mine needs no hook: its flags' callbacks play it on every peer, and its requests follow the object to
/// a new holder. A kind that hunts fills them in, here in the routine style:
///
///     class PartygoerAI : public Enemy {
///     public:
///         enum class State { Idle, Wander, Wave, Follow, Chase };
///         PartygoerAI() { UseDestination(networkedCurrentDestination); }
///         Networked<State> currentState{this, "currentState"};
///         Networked<Vec3> networkedCurrentDestination{this, "networkedCurrentDestination"};
///         Networked<bool> isAttacking{this, "isAttacking"};
///     private:
///         void Begin() override { StartStateMachine(); }
///         void ClearInheritedAttack() override { isAttacking = false; }
///         void Resume() override { StartStateMachine(); }
///         std::optional<Routine> CurrentStateRoutine() override;   // IdleState(), WanderState(), ...
///     };
///
/// The hooks, in the order they come:
/// - `OnEnemySpawned` on every peer, after the base has taken its agent, animator and audio source from its
///   object, dropped the network transform in single player and, unless `keepAttackColliderAtSpawn`, switched
///   the attack collider off.
/// - `Begin` on the state authority only: write state 0 and the rest of the starting state, then start the
///   machine. A kind of the routine style calls `StartStateMachine`, and answers `CurrentStateRoutine`.
/// - `Pause` on the peer that gives the enemy up; `ClearInheritedAttack` and then `Resume` on the one that
///   takes it. Between the two the base has switched the attack collider off on every peer, put the agent
///   back on the mesh and sent it on to the mirrored destination. `ClearInheritedAttack` drops a strike or a
///   meal that the old holder began; `Resume` rebuilds what was never networked and restarts the machine.
///
/// A kind of the per-frame or per-tick style decides in `OnFrame` or `OnNetworkTick`, which begin with
/// `if (!Decides()) return;`, so that a new holder simply carries on at its next frame.
///
/// Moves go through `MoveTo` and `StopMoving`, which keep the kind's destination mirror (`UseDestination`)
/// up to date for a new authority. Attacks switch `attackCollider` through `ActivateAttackColliderRPC`; its
/// `PlayerDamageSystem` hurts the player who touches it, on that player's own peer. Sounds go to every peer
/// by `PlaySoundRPC`, with an index into `sounds`. A damageable kind forwards `TakeDamage` to its authority
/// with `AttackerIdOf`, and turns on the attacker through `PlayerObjectOf`.
///
/// The template, in `src/content/enemies`, wires the body, the trigger, the sensor and the numbers, tags the
/// root "Enemy", for the portal's clean-up, and puts its colliders on `kEnemyLayer`. The mine, which despawns
/// at `RoundEvents::levelCleared` instead, has no tag. Its `EnemyLocator` carries the kind's code, which the
/// intel panel unlocks by: "Clump" the bacteria, "Bonethief", "Howler" the scratcher, "Hound", "Smiler",
/// "Faceling" the statue, "Spider" the ceiling hider, "Partygoer" and "Skinstealer"; the mine is "Mine" and
/// the death moth "DeathMoth", which have no page. A kind enters the spawn director's draw by its entry in
/// assets/data/enemies.yaml once its template is added in `AddEnemyTemplates`.
class Enemy : public NetworkBehaviour {
public:
    /// Every decision step asks this first: spawned, still valid, and held here.
    bool Decides() const;

    /// Sends the agent to `point` and mirrors it. Does nothing while the agent is off the mesh.
    bool MoveTo(Vec3 point);
    /// Clears the agent's path, and the mirror to zero.
    void StopMoving();
    /// Enables the agent and puts it on the mesh within `sampleRadius`; disables it where there is none.
    bool SnapToMesh() { return SnapToMesh(sampleRadius); }
    /// The same within `radius`, for a kind that reaches farther in some states.
    bool SnapToMesh(float radius);

    /// The damage and the death cause of the attack collider's trigger.
    void SetAttackDamage(int damage, std::string_view deathCause);
    bool IsAttackColliderActive() const;

    /// Switches the attack collider on every peer, for the same span.
    Rpc<bool> ActivateAttackColliderRPC{this, From::StateAuthority, To::All, &Enemy::SetAttackCollider};
    /// Plays `sounds[index]` once on every peer.
    Rpc<int> PlaySoundRPC{this, From::StateAuthority, To::All, &Enemy::PlaySound};
    /// Loops `sounds[index]` on every peer; -1 stops the loop.
    Rpc<int> LoopSoundRPC{this, From::StateAuthority, To::All, &Enemy::LoopSound};

    // Filled from the enemy's own object when spawned, unless the template set them.
    Ref<NavAgent> agent;
    Ref<Animator> animator;
    Ref<AudioSource> audioSource;
    Ref<EnemyDamageFlash> damageFlash;

    // Set by the template.
    /// A child trigger with a `PlayerDamageSystem`; none for a kind that hurts no other way.
    Ref<SceneObject> attackCollider;
    bool keepAttackColliderAtSpawn = false;
    std::vector<AudioClipPtr> sounds;
    /// How loud each of `sounds` plays as a one-shot, in the same order; 1 for those past its end.
    std::vector<float> soundVolumes;
    /// How far a new authority looks for the navigation mesh.
    float sampleRadius = 2;

protected:
    /// Damage as a hit or a damage request brings it, from any peer: none, with a warning, for a value that
    /// is not finite, and one beyond the 32-bit range held at its edge. A damageable kind's `TakeDamage` and
    /// the body of its damage request both start with it.
    std::optional<float> CheckedDamage(float damage) const;
    /// What a damage costs a kind that counts hits: the damage rounded up, at least one, and the largest
    /// 32-bit count for a damage beyond it.
    static int HitsOf(float damage);

    /// A mirror of the agent's destination, declared among the kind's own networked properties.
    void UseDestination(Networked<Vec3>& mirror) { destination = &mirror; }

    virtual void OnEnemySpawned() {}
    virtual void Begin() {}
    virtual bool ResumesOnNewAuthority() const { return true; }
    virtual void Pause() {}
    virtual void ClearInheritedAttack() {}
    virtual void Resume() {}

    /// Sets a bool of its animator, which the template's network animator shows on every peer. A parameter
    /// that its controller lacks is left alone.
    void SetBool(std::string_view name, bool value) const;
    /// Fires a trigger of its animator on every peer, through the network animator when there is one.
    void SetTrigger(std::string_view name) const;

    /// The routine style: starts the loop that runs the current state's routine to its end, waits a frame
    /// and reads the state again, while this peer decides.
    void StartStateMachine();
    void StopStateMachine() { stateMachine.Stop(); }
    /// The routine of the current state, or none to wait a frame.
    virtual std::optional<Routine> CurrentStateRoutine() { return std::nullopt; }

private:
    void OnSpawned() final;
    void OnStateAuthorityChanged() final;

    void FillReferences();
    void SetAttackCollider(bool active);
    void PlaySound(int index);
    void LoopSound(int index);
    Routine StateMachine();

    Networked<Vec3>* destination = nullptr;
    RoutineHandle stateMachine;
    bool heldHere = false;
};

} // namespace drennholt
