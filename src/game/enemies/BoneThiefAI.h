#pragma once

#include "game/enemies/Enemy.h"
#include "game/player/IDamageable.h"

#include <array>

namespace drennholt {

class MeshRenderer;
class Ragdoll;
class RangeSensor;

/// A starved crawler that walks the waypoints in turn. A living player in its sight is chased after a moment,
/// ever faster, and struck at close range; a crawler that slams into something is stunned a while. A player
/// who goes down is walked to and eaten for 6 s, and then it goes back to its round. Four health: every hit
/// knocks it back, breaks off its meal and turns it on whoever struck; at none it dies where it is, and keeps
/// the tag "Enemy" for the portal's clean-up.
///
/// Decided each frame on its holder, with two timers kept by the network tick. A new holder starts without a
/// target and drops an inherited strike or meal, and picks up the hunt from whoever it sees.
class BoneThiefAI : public Enemy, public IDamageable {
public:
    enum class State { Searching, Chasing, Attacking, Stunned, Eating, Dead };

    static constexpr float kStrikeSeconds = 0.35f;
    static constexpr float kStrikeRecovery = 0.2f;
    static constexpr float kMealSeconds = 6;
    static constexpr float kFaceSeconds = 0.5f;

    BoneThiefAI() { UseDestination(CurrentDestination); }

    bool IsDead() const override { return isDead; }
    void TakeDamage(float damage, SceneObject* attacker, Vec3 hitPoint, Vec3 hitDirection) override;
    /// For the template's events: a long stun, and what slamming into a wall does.
    void Stun();
    void CollideWithWall();

    SceneObject* Target() const { return currentTargetedPlayer.Get(); }
    bool IsFaceOpen() const { return faceOpen; }

    Networked<State> currentState{this, "currentState"};
    Networked<bool> IsAttackCoroutineRunning{this, "IsAttackCoroutineRunning"};
    Networked<Vec3> CurrentDestination{this, "CurrentDestination"};
    Networked<float> currentHealth{this, "currentHealth"};
    Networked<bool> isDead{this, "isDead"};

    Rpc<float, Vec3, Vec3, int> RPC_TakeDamage{this, From::Anyone, To::StateAuthority,
                                               &BoneThiefAI::ApplyDamage};
    Rpc<> RPC_PlayTakeDamage{this, From::StateAuthority, To::All, &BoneThiefAI::PlayTakeDamage};
    Rpc<> RPC_SetDead{this, From::StateAuthority, To::All, &BoneThiefAI::ShowDead};
    Rpc<> RPC_PlayWallImpact{this, From::StateAuthority, To::All, &BoneThiefAI::PlayWallImpact};
    Rpc<bool> RPC_PlayAttackFeedback{this, From::StateAuthority, To::All, &BoneThiefAI::PlayAttackFeedback};
    Rpc<bool> RPC_SetEating{this, From::StateAuthority, To::All, &BoneThiefAI::ShowEating};
    Rpc<> OpenFaceRPC{this, From::StateAuthority, To::All, &BoneThiefAI::OpenFace};
    Rpc<> CloseFaceRPC{this, From::StateAuthority, To::All, &BoneThiefAI::CloseFace};
    Rpc<> PlayWalkingSoundRPC{this, From::StateAuthority, To::All, &BoneThiefAI::PlayWalkLoop};
    Rpc<> PlayRunningSoundRPC{this, From::StateAuthority, To::All, &BoneThiefAI::PlayRunLoop};
    Rpc<> PlayEatingSoundRPC{this, From::StateAuthority, To::All, &BoneThiefAI::PlayEatLoop};
    Rpc<> StopWalkingSoundRPC{this, From::StateAuthority, To::All, &BoneThiefAI::StopWalkLoop};
    Rpc<> StopRunningSoundRPC{this, From::StateAuthority, To::All, &BoneThiefAI::StopRunLoop};
    Rpc<> StopEatingSoundRPC{this, From::StateAuthority, To::All, &BoneThiefAI::StopEatLoop};

    // Set by the template.
    Ref<RangeSensor> sensor;
    /// Its blend shape "faceClosed" shuts the face.
    Ref<MeshRenderer> faceRenderer;
    float walkSpeed = 3.5f;
    float noticePlayerDelay = 1.2f;
    float losePlayerAfter = 7;
    float chaseSpeed = 7;
    float attackRange = 2;
    /// From one strike's start to the next.
    float attackCooldown = 0.65f;
    float wallStunDuration = 1.2f;
    float stunnedDuration = 5;
    float BaseAcceleration = 55;
    /// Acceleration lost for each metre a second of its average speed.
    float SpeedAccelerationEffect = 2;
    float SpeedIncreaseRate = 5;
    float maxHealth = 4;
    /// The working speed drawn at each strike, backing off a little or barely creeping.
    float hitRecoveryMinSpeed = -2;
    float hitRecoveryMaxSpeed = 0.25f;
    float damageKnockbackSpeed = -2.4f;
    std::vector<AudioClipPtr> hitWallSFX;
    std::vector<AudioClipPtr> hitEnemySFX;
    AudioClipPtr walkClip;
    AudioClipPtr runClip;
    AudioClipPtr eatingClip;

private:
    enum class Loop { Walk, Run, Eat };

    void OnEnemySpawned() override;
    void Begin() override;
    void Pause() override;
    void ClearInheritedAttack() override;
    void Resume() override;
    void OnFrame() override;
    void OnNetworkTick() override;
    void OnDespawned() override { SilenceLoops(); }
    void OnDisable() override { SilenceLoops(); }

    // The states, one step a frame.
    void Search();
    void Chase();
    void Attack();
    void BeStunned();

    bool AgentReady();
    void CalculateCrawlerMovement();
    SceneObject* FindVisibleAlivePlayer() const;
    static bool TargetIsAlive(const SceneObject* target);
    bool LineBlockedToTarget(const SceneObject& target) const;
    void GoToNextPatrolPoint();
    void BeginNotice(SceneObject& player);
    Routine NoticePlayer();
    void BeginChase(SceneObject& player);
    void SearchAroundLastKnownPosition();
    Routine AttackPlayer();
    void StartStun(float duration);
    /// Whether the target went down, and a meal began.
    bool CheckPlayerDeath();
    Routine EatPlayer(Ref<Ragdoll> body);
    /// Whether there was one.
    bool StopMeal();
    void ResetBoneThief();
    void ApplyDamage(float wireDamage, Vec3 hitPoint, Vec3 hitDirection, int attacker);
    void Die();

    void SetBool(std::string_view name, bool value) const;
    void SetFace(bool open);
    Routine LerpFace(float to);
    /// On the holder: starts one loop for every peer, stopping the others.
    void StartLoop(Loop loop);
    void StopLoop(Loop loop);
    void SilenceLoops();

    // Bodies of the presentation calls.
    void PlayTakeDamage();
    void ShowDead();
    void PlayWallImpact();
    void PlayAttackFeedback(bool active);
    void ShowEating(bool eating);
    void OpenFace();
    void CloseFace();
    void PlayLoop(Loop loop);
    const AudioClipPtr& ClipOf(Loop loop) const;
    void EndLoop(Loop loop);
    void PlayWalkLoop() { PlayLoop(Loop::Walk); }
    void PlayRunLoop() { PlayLoop(Loop::Run); }
    void PlayEatLoop() { PlayLoop(Loop::Eat); }
    void StopWalkLoop() { EndLoop(Loop::Walk); }
    void StopRunLoop() { EndLoop(Loop::Run); }
    void StopEatLoop() { EndLoop(Loop::Eat); }
    void PlayRandom(const std::vector<AudioClipPtr>& clips) const;

    std::vector<Ref<SceneObject>> patrolPoints;
    int currentPatrolIndex = 0;
    Ref<SceneObject> currentTargetedPlayer;
    Vec3 lastKnownPosition{};
    bool faceOpen = true;
    /// Which loop plays on this peer.
    std::array<bool, 3> loopPlaying{};
    RoutineHandle notice;
    RoutineHandle meal;
    RoutineHandle strike;

    // How fast it crawls, measured.
    Vec3 previousPosition{};
    float averageVelocity = 0;
    float velocityInterval = 0;
    int velocityAverageCount = 0;
    float wallCollisionSFXDebounce = 0;
    float timeSinceHittingPlayer = 999;
    float stunnedTimer = 0;
    float activeStunDuration = 5;
    float lostSightTimer = 0;
    /// The chase speed being built up; below zero it backs off.
    float agentSpeedWithNegative = 0;
    double lastTimeHit = -999;
};

} // namespace drennholt
