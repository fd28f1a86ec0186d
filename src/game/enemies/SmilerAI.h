#pragma once

#include "game/enemies/Enemy.h"
#include "net/session/TickTimer.h"

#include <array>

namespace drennholt {

class Collider;
class MeshRenderer;
class FirstPersonController;

/// The smiler haunts one living player at a time, and exists only for them: on every other peer it is never
/// shown, never heard and cannot kill. It waits out of the way, shows itself 8 to 14 m off, where its player
/// would rather not look, and stares. Being seen, being approached and time make it vanish or break into a
/// chase, in which it runs at its player, slips around them while unseen and kills by touch.
///
/// Its state authority decides at each network tick, on networked tick timers that a new holder carries on.
/// Its player's peer, which it gives its input authority, looks for it each frame and reports a sighting;
/// the state authority shows and hides it by presence, which every peer applies for itself.
class SmilerAI : public Enemy {
public:
    enum class SmilerState { Hidden, Staring, Chasing };

    /// Around the direction behind the haunted player, 0 behind and 180 in front.
    static constexpr std::array<float, 8> kAppearanceYaws{0, -35, 35, -70, 70, 145, -145, 180};

    Networked<SmilerState> CurrentState{this, "CurrentState"};
    Networked<TickTimer> HauntCooldown{this, "HauntCooldown"};
    Networked<TickTimer> StareTimer{this, "StareTimer"};
    /// Sightings count only once it has run out.
    Networked<TickTimer> GraceTimer{this, "GraceTimer"};
    Networked<TickTimer> ChaseTimer{this, "ChaseTimer"};
    Networked<TickTimer> ChaseTeleportTimer{this, "ChaseTeleportTimer"};
    Networked<int> HauntedPlayerId{this, "HauntedPlayerId", -1};

    Rpc<> RPC_ReportSeenByHauntedPlayer{this, From::InputAuthority, To::StateAuthority,
                                        &SmilerAI::CountSighting};
    Rpc<int> RPC_PlaySeenStinger{this, From::StateAuthority, To::All, &SmilerAI::PlaySeenStinger};
    Rpc<bool, bool, bool, int> RPC_ApplyPresence{this, From::StateAuthority, To::All,
                                                 &SmilerAI::ApplyPresence};

    /// Whether it is shown on this peer.
    bool LocalVisible() const { return localVisible; }
    /// The weight of a player in the draw of whom to haunt, before the last one's is halved.
    static int HauntWeight(const SceneObject& player);
    /// An index into `weights`, drawn by weight; uniformly when none is above zero.
    static int DrawByWeight(const std::vector<int>& weights);

    // Set by the template.
    Vec3 safePosition{0, 0.2f, -80};
    float initialHauntDelay = 4;
    float hauntInterval = 20;
    float failedHauntRetryInterval = 4;
    float stareDuration = 15;
    float graceAfterAppear = 0.35f;
    float minAppearDistance = 8;
    float maxAppearDistance = 14;
    float navMeshSearchRadius = 12;
    float playerApproachDistance = 7;
    float forceDecisionDistance = 5;
    float localSightCheckDistance = 80;
    float localSightAngle = 60;
    int minSeenBeforeChase = 3;
    int maxSeenBeforeChase = 5;
    int seenChaseChancePercent = 85;
    float chaseDuration = 20;
    float chaseSpeed = 5.25f;
    float chaseStopDistance = 50;
    float chaseTeleportInterval = 5;

    /// Every renderer under it when left empty.
    std::vector<Ref<MeshRenderer>> renderers;
    /// Shown with it.
    Ref<SceneObject> fogObject;
    /// A damage trigger, on only while it chases.
    Ref<Collider> killCollider;
    /// The body that its player's sensor sees; solid only where it is shown.
    Ref<Collider> bodyCollider;
    AudioClipPtr smilerBreathingSound;
    AudioClipPtr smilerSeenSound;
    /// Breathing, and the stinger when there is no `seenAudioSource`.
    Ref<AudioSource> smilerAudioSource;
    Ref<AudioSource> seenAudioSource;

private:
    void OnCreate() override;
    void OnEnemySpawned() override;
    void Begin() override;
    void Resume() override;
    void OnDespawned() override;
    void OnDisable() override;
    void OnNetworkTick() override;
    void OnFrame() override;

    // Whom it haunts.
    SceneObject* HauntedPlayer() const;
    bool HauntedPlayerLives() const;
    void ChooseHauntedPlayer();
    void RestartCooldown(float seconds);

    // The states' steps.
    void HiddenStep();
    void StaringStep();
    void ChasingStep();
    void TryStartStare();
    void BeginChase();
    void StopChase();
    void Disappear();
    void Reset();
    void TryTeleport();

    // Where it goes.
    std::optional<Vec3> AppearancePoint(bool hidden) const;
    std::optional<Vec3> DisappearancePoint() const;
    /// Whether the haunted player could see `point`, as the state authority judges it.
    bool HauntedPlayerSees(Vec3 point) const;
    bool Blocked(Vec3 from, Vec3 to, const SceneObject* ignoredRoot) const;
    void FaceHauntedPlayer();
    void WarpTo(Vec3 point);
    void MoveToSafePosition();
    bool AgentReady();
    void HaltAgent();

    // What each peer sees.
    /// Whether this peer is the haunted player's, for the player `player`.
    bool IsHauntedPeer(int player) const;
    FirstPersonController* LocalCharacter();
    bool LocalPlayerSeesMe(FirstPersonController& character) const;
    void BroadcastPresence(bool visible, bool killing, bool breathing);
    void ApplyPresence(bool visible, bool killing, bool breathing, int hauntedPlayerId);
    void PlaySeenStinger(int hauntedPlayerId);
    void CountSighting();

    Ref<SceneObject> hauntingPlayer;
    int timesSeenByPlayer = 0;
    int timesStared = 0;
    bool seenByPlayerThisAppearance = false;
    bool playerApproachedThisAppearance = false;
    bool couldNotStareLastAttempt = false;
    int timesChased = 0;

    bool localVisible = false;
    bool localReportedSeenThisAppearance = false;
    double nextLocalSightReportTime = 0;
    Ref<FirstPersonController> cachedLocalPlayer;
};

} // namespace drennholt
