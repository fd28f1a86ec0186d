#pragma once

#include "game/enemies/Enemy.h"
#include "game/player/FirstPersonController.h"
#include "game/player/IDamageable.h"
#include "net/session/TickTimer.h"

namespace drennholt {

/// A clawed stalker. It wakes from dormancy to wander the waypoints and glance about at each, sharpens its
/// claws, pursues a living player in the level whom it can see, slashes at close range in combos that dull
/// its claws, and then stands tired for a moment. It leaves alone a player who has another enemy within
/// 5 m. Six hits kill it; a hit of damage d costs max(1, d rounded up), and the body stays where it fell.
///
/// Its state authority runs the machine, routine by routine. Its bools reach the other peers through the
/// network animator; its flinch, its attack and every cue of its states (aggro, whooshes, sharpening, bone
/// cracks, tired breaths) through RPCs, so that every peer hears them. Footsteps play on every peer from its
/// own movement.
class ScratcherAI : public Enemy, public IDamageable {
public:
    enum class State : std::int32_t { Dormant, Patrol, Sharpen, Pursue, SlashCombo, Tired, Dead };

    /// Crowding: a player with another enemy this near is left alone.
    static constexpr float kCrowdRadius = 5;

    ScratcherAI() { UseDestination(CurrentDestination); }

    bool IsDead() const override { return Dead; }
    void TakeDamage(float damage, SceneObject* attacker, Vec3 hitPoint, Vec3 hitDirection) override;
    /// Damage from no player, such as a blast.
    void ApplyDamage(int amount);
    void SetTarget(FirstPersonController* player) { target = player; }

    Networked<State> currentState{this, "currentState"};
    Networked<Vec3> CurrentDestination{this, "CurrentDestination"};
    /// The end of the tired pause, the same on every peer.
    Networked<TickTimer> TiredCd{this, "TiredCd"};
    Networked<int> HitsRemaining{this, "HitsRemaining"};
    Networked<bool> Dead{this, "Dead"};

    Rpc<float, PlayerId> RPC_TakeDamage{this, From::Anyone, To::StateAuthority, &ScratcherAI::OnHit};
    Rpc<> RPC_PlayTakeDamage{this, From::StateAuthority, To::All, &ScratcherAI::ShowTakeDamage};

    // Set by the template.
    float patrolSpeed = 2.5f;
    float waitAtNodeSeconds = 0.8f;
    int scanGlances = 2;
    float scanYawRange = 35;
    Vec2 scanGlanceTime{0.35f, 0.7f};
    float sharpenDuration = 4.5f;
    float fovHalf = 38;
    Ref<SceneObject> sensesRoot;
    float pursueSpeed = 5;
    /// How far short of its prey the agent stops while it pursues and slashes. It patrols with none, so
    /// that it comes within its arrival at each waypoint.
    float pursueStoppingDistance = 0;
    float slashRange = 1.6f;
    float timeBetweenSlashes = 0.28f;
    float comboDuration = 2.4f;
    float damagePerSlash = 8;
    float tiredSeconds = 3.5f;
    bool moveWhileSlashing = true;
    float slashMoveSpeedMul = 0.8f;
    float slashTurnSpeed = 140;
    int hitsToKill = 6;
    float footstepVolume = 0.22f;
    float footstepStrideMeters = 1.8f;
    float footstepMinSpeed = 0.6f;
    float footstepPitchJitter = 0.08f;
    std::vector<AudioClipPtr> aggroClips, slashWhooshes, sharpenLoops, boneCrackClips, tiredBreaths,
        footstepClips;

    // What its holder knows, for tests and the playtest.
    FirstPersonController* Target() const { return target.Get(); }
    float Sharpness() const { return sharpness; }
    /// Whether it can see the player now, from its eyes, within its cone.
    bool HasVisualOn(const FirstPersonController& player) const;
    /// Whether another enemy is within `kCrowdRadius` of the point.
    bool AnotherEnemyNear(Vec3 point) const;

private:
    /// One list of cues among `sounds`.
    struct Cue {
        int first = 0;
        int count = 0;
    };

    void OnEnemySpawned() override;
    void Begin() override;
    void Resume() override;
    void OnFrame() override;
    std::optional<Routine> CurrentStateRoutine() override;

    Routine DormantState();
    Routine PatrolState();
    Routine IdleScanRoutine();
    Routine SharpenState();
    Routine PursueState();
    Routine SlashComboState();
    Routine TiredState();

    bool IsValidTarget(const FirstPersonController* player) const;
    /// A valid target with no other enemy at its side.
    bool IsHuntable(const FirstPersonController* player) const;
    FirstPersonController* FindVisibleVictim() const;
    FirstPersonController* FindNearestAlivePlayer(float radius) const;
    FirstPersonController* TryFindPlayerById(PlayerId id) const;
    /// Takes a visible victim, if there is one, and sets Pursue.
    bool SpotVictim();
    Vec3 PickNode() const;
    void HeadForNewNode();
    Vec3 AimPoint() const;

    void OnHit(float wireDamage, PlayerId attackerPlayerId);
    void Die();
    void ShowTakeDamage();

    /// Its clips become a run of `sounds`, each played as a one-shot at `volume`.
    Cue AddCue(const std::vector<AudioClipPtr>& clips, float volume = 1);
    /// One of the list, once, on every peer.
    void PlayCue(Cue cue);
    void LoopCue(Cue cue);
    void StepFootsteps();

    Cue aggro, whoosh, sharpen, boneCrack, tiredBreath;
    float sharpness = 1;
    Ref<FirstPersonController> target;
    std::vector<Ref<SceneObject>> nodes;
    float baseAngularSpeed = 360;
    float lostSightTimer = 0;
    Vec3 lastPos{};
    float stepTimer = 0;
};

} // namespace drennholt
