/*
 * Decides on the state authority whom the smiler haunts and when it hides, stares or chases, while
 * each peer shows or hides it for itself. OnNetworkTick runs the step of the current state on
 * networked timers, and BroadcastPresence passes the outcome on through an RPC that runs
 * ApplyPresence on the peers. In the other direction, OnFrame on the haunted player's peer looks
 * for it and reports a sighting, which CountSighting tallies toward a chase. The haunted player is
 * held twice: hauntingPlayer and the tallies are plain fields of the deciding peer,
 * HauntedPlayerId is networked. ChooseHauntedPlayer sets both, and must do so before a presence is
 * sent, since the presence carries the id.
 */
#include "game/enemies/SmilerAI.h"

#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Queries.h"
#include "engine/render/MeshRenderer.h"
#include "game/player/FirstPersonController.h"
#include "net/session/NetworkRunner.h"

#include <algorithm>

namespace drennholt {

namespace {

/// No cooldown shorter than this, so that a zero in the template cannot make it try every tick.
constexpr float kShortestCooldown = 0.1f;
/// How high above its feet a player looks for it.
constexpr float kSightHeight = 0.6f;
/// Where the eyes are taken to be on a peer that has no camera for the player.
constexpr float kEyeHeight = 0.9f;
// Seconds between two reports of a sighting within one appearance.
constexpr float kReportInterval = 0.5f;
/// How far it goes to vanish.
constexpr float kDisappearDistance = 8;
/// A player counts as standing at it within this.
constexpr float kShortestSightLine = 0.01f;

// Gives 0 to 99, so "< 85" holds 85 times in 100, "> 35" 64 times and "<= 24" 25 times.
int Roll100() {
    return Rng().Range(0, 100);
}

// A direction too short to normalize comes back as zero instead of being divided by its tiny
// length.
Vec3 RotatedAboutUp(Vec3 direction, float degrees) {
    const Vec3 turned = AngleAxis(degrees, kUp) * direction;
    return Length(turned) < 1e-5f ? Vec3{} : Normalized(turned);
}

} // namespace

// The flags add up: 60 in none of the places, 140 in the level, 70 in between or in the lab. A
// player object without a controller gets a flat 80.
int SmilerAI::HauntWeight(const SceneObject& player) {
    const auto* character = player.Get<FirstPersonController>();
    if (!character)
        return 80;
    // Those in the level are the ones it wants; it gets at the others less.
    int weight = 60;
    if (character->playerInLevel)
        weight += 80;
    if (character->playerInBetween)
        weight += 10;
    if (character->playerInLab)
        weight += 10;
    return weight;
}

// Needs at least one weight, since the result is used as an index. Weights at or below zero count
// as nothing while the total is positive.
int SmilerAI::DrawByWeight(const std::vector<int>& weights) {
    int total = 0;
    for (const int weight : weights)
        total += std::max(weight, 0);
    if (total <= 0)
        return Rng().Range(0, static_cast<int>(weights.size()));
    // Walks down the weights until the draw is used up. With {140, 70} the draw is 0 to 209; 150
    // leaves 10 after the first weight and -60 after the second, so index 1 is taken.
    int r = Rng().Range(0, total);
    for (std::size_t i = 0; i < weights.size(); ++i) {
        r -= std::max(weights[i], 0);
        if (r < 0)
            return static_cast<int>(i);
    }
    return static_cast<int>(weights.size()) - 1;
}

void SmilerAI::OnCreate() {
    // A list set by the template is kept as it is; only an empty one is filled, inactive children
    // included.
    if (renderers.empty())
        for (MeshRenderer* renderer : Object().GetAllInChildren<MeshRenderer>(Inactive::Include))
            renderers.emplace_back(*renderer);
    if (!smilerAudioSource)
        smilerAudioSource = Object().Get<AudioSource>();
    // Hidden from the start, as nothing has been broadcast yet.
    ApplyPresence(false, false, false, kNoPlayer);
}

void SmilerAI::OnEnemySpawned() {
    if (!smilerAudioSource)
        smilerAudioSource = audioSource;
    sampleRadius = navMeshSearchRadius;
    SnapToMesh();
    MoveToSafePosition();
    ApplyPresence(false, false, false, HauntedPlayerId);
}

void SmilerAI::Begin() {
    HauntedPlayerId = kNoPlayer;
    CurrentState = SmilerState::Hidden;
    ChooseHauntedPlayer();
    RestartCooldown(initialHauntDelay);
}

void SmilerAI::Resume() {
    // Whom the last holder haunted, and its counts, stayed there: the next tick chooses afresh.
    hauntingPlayer = {};
}

void SmilerAI::OnDespawned() {
    // Calls the body directly, not the RPC, so it clears only what this peer shows.
    ApplyPresence(false, false, false, kNoPlayer);
}

void SmilerAI::OnDisable() {
    ApplyPresence(false, false, false, kNoPlayer);
}

void SmilerAI::RestartCooldown(float seconds) {
    HauntCooldown = TickTimer::After(std::max(seconds, kShortestCooldown));
}

// Whom it haunts.

SceneObject* SmilerAI::HauntedPlayer() const {
    // An inactive player object counts as no player, so callers have only null to check for.
    return hauntingPlayer && hauntingPlayer->IsActive() ? hauntingPlayer.Get() : nullptr;
}

bool SmilerAI::HauntedPlayerLives() const {
    const SceneObject* player = HauntedPlayer();
    return player && IsAliveTarget(*player);
}

void SmilerAI::ChooseHauntedPlayer() {
    const Ref<SceneObject> previous = hauntingPlayer;
    std::vector<SceneObject*> candidates;
    std::vector<int> weights;
    for (const PlayerId id : Runner()->Players()) {
        const Ref<NetworkObject> object = Runner()->PlayerObject(id);
        if (!object || !IsAliveTarget(object->Object()))
            continue;
        const int weight = HauntWeight(object->Object());
        candidates.push_back(&object->Object());
        // Halving makes a repeat less likely without ruling it out. With two players in the level,
        // the last one weighs 70 against 140 and is drawn one time in three; a lone player is
        // always drawn again.
        weights.push_back(previous.Get() == &object->Object() ? weight / 2 : weight);
    }
    if (candidates.empty()) {
        hauntingPlayer = {};
        HauntedPlayerId = kNoPlayer;
        return;
    }
    SceneObject& chosen = *candidates[DrawByWeight(weights)];
    hauntingPlayer = chosen;
    const PlayerId id = chosen.Get<NetworkObject>()->InputAuthority();
    HauntedPlayerId = id;
    // So that only that player's peer may tell it that it has been seen.
    NetObject()->AssignInputAuthority(id);
    // The tallies belong to one player, so they survive when the same one is drawn again. After
    // Resume the previous player is empty, so they start from zero whoever is drawn.
    if (previous.Get() != &chosen) {
        seenByPlayerThisAppearance = playerApproachedThisAppearance = false;
        timesSeenByPlayer = timesStared = 0;
    }
    BroadcastPresence(false, false, false);
}

// The states' steps.

void SmilerAI::OnNetworkTick() {
    if (!Decides() || !agent)
        return;
    // Runs before any state's step, so a player who dies or leaves ends a stare or a chase within
    // the tick, and the steps start with a living player.
    if (!HauntedPlayerLives()) {
        ChooseHauntedPlayer();
        CurrentState = SmilerState::Hidden;
        if (HauntedPlayer()) {
            RestartCooldown(std::min(failedHauntRetryInterval, 1.0f));
        } else {
            // ChooseHauntedPlayer returns before its own broadcast when it finds nobody, so the
            // hiding is sent from here. The cooldown is restarted only once it has run out;
            // otherwise every tick would push it back.
            BroadcastPresence(false, false, false);
            if (HauntCooldown.Get().ExpiredOrNotRunning())
                RestartCooldown(failedHauntRetryInterval);
        }
        return;
    }
    switch (CurrentState.Get()) {
    case SmilerState::Hidden: HiddenStep(); break;
    case SmilerState::Staring: StaringStep(); break;
    case SmilerState::Chasing: ChasingStep(); break;
    }
}

void SmilerAI::HiddenStep() {
    if (HauntCooldown.Get().ExpiredOrNotRunning())
        TryStartStare();
}

void SmilerAI::TryStartStare() {
    if (!HauntedPlayerLives()) {
        Reset();
        return;
    }
    // After a failure, anywhere will do rather than nowhere.
    std::optional<Vec3> point = AppearancePoint(!couldNotStareLastAttempt);
    // Distances and order are drawn at random, so a second search can find a point where the first
    // found none.
    if (!point)
        point = AppearancePoint(false);
    if (!point) {
        couldNotStareLastAttempt = true;
        RestartCooldown(failedHauntRetryInterval);
        return;
    }
    couldNotStareLastAttempt = false;
    // The warp comes before the turn, because the facing is worked out from where it now stands.
    WarpTo(*point);
    HaltAgent();
    FaceHauntedPlayer();
    CurrentState = SmilerState::Staring;
    StareTimer = TickTimer::After(stareDuration);
    GraceTimer = TickTimer::After(graceAfterAppear);
    seenByPlayerThisAppearance = playerApproachedThisAppearance = false;
    ++timesStared;
    BroadcastPresence(true, false, true);
}

void SmilerAI::StaringStep() {
    FaceHauntedPlayer();
    if (StareTimer.Get().ExpiredOrNotRunning()) {
        Disappear();
        return;
    }
    const SceneObject* player = HauntedPlayer();
    if (!player) {
        Reset();
        return;
    }
    const float distance = Distance(Object().Position(), player->Position());
    // With the template's defaults the choice is forced at 5 m, and the milder reaction below
    // covers the band from there to 7 m. Here a smiler seen twice or more chases in 64 of 100
    // rolls and otherwise vanishes; one seen less always vanishes.
    if (distance <= forceDecisionDistance) {
        // Close up, it has to choose; one that has been seen more than once mostly runs at them.
        if (timesSeenByPlayer > 1 && Roll100() > 35)
            BeginChase();
        else
            Disappear();
    } else if (!playerApproachedThisAppearance && distance <= playerApproachDistance) {
        // Set before the roll, so that coming near is rolled for once per appearance and not at
        // every tick spent in the band. One seen at most once then vanishes in 25 of 100 cases.
        playerApproachedThisAppearance = true;
        if (timesSeenByPlayer <= 1 && Roll100() <= 24)
            Disappear();
    }
}

// Runs on the state authority when the haunted player's peer reports. That peer repeats its report
// while it goes on looking, so only the first one after the grace time counts for an appearance.
void SmilerAI::CountSighting() {
    if (CurrentState != SmilerState::Staring || seenByPlayerThisAppearance ||
        !GraceTimer.Get().ExpiredOrNotRunning())
        return;
    seenByPlayerThisAppearance = true;
    ++timesSeenByPlayer;
    RPC_PlaySeenStinger(HauntedPlayerId);
    // The threshold is drawn anew at each sighting. With 3 and 5 it is 3, 4 or 5, so a third
    // sighting reaches it one time in three and a fifth always does. A maximum below the minimum
    // is raised to it.
    const int low = std::max(minSeenBeforeChase, 1);
    const int high = std::max(minSeenBeforeChase, maxSeenBeforeChase);
    const int threshold = Rng().Range(low, high + 1);
    // One that has stared unseen often enough rolls at the first look.
    if (timesSeenByPlayer < threshold && timesStared - timesSeenByPlayer < 3)
        return;
    // If this roll fails it goes on staring, and cannot be counted as seen again until its next
    // appearance.
    if (Roll100() < seenChaseChancePercent)
        BeginChase();
}

void SmilerAI::BeginChase() {
    // Both a report and the staring step can lead here; a second call must not lengthen a chase or
    // count it twice.
    if (CurrentState == SmilerState::Chasing)
        return;
    ++timesChased;
    CurrentState = SmilerState::Chasing;
    // Each later chase lasts longer, up to a limit.
    const float longer = std::min(2.0f * static_cast<float>(std::max(timesChased - 1, 0)), 8.0f);
    // With 20 s as the base, the first chase lasts 20 s, the second 22 s, and the fifth and all
    // later ones 28 s. The count is kept when another player is chosen.
    ChaseTimer = TickTimer::After(chaseDuration + longer);
    ChaseTeleportTimer = TickTimer::After(chaseTeleportInterval);
    // An agent that is not ready is left alone here; the next ChasingStep finds the same and ends
    // the chase.
    if (AgentReady()) {
        agent->speed = chaseSpeed;
        agent->isStopped = false;
        agent->updateRotation = true;
        agent->SetDestination(HauntedPlayer()->Position());
    }
    BroadcastPresence(true, true, false);
}

void SmilerAI::ChasingStep() {
    const SceneObject* player = HauntedPlayer();
    // AgentReady comes last because it may move the smiler onto the mesh, which is not wanted once
    // the chase is over anyway.
    if (ChaseTimer.Get().ExpiredOrNotRunning() || !player ||
        Distance(Object().Position(), player->Position()) > chaseStopDistance || !AgentReady()) {
        StopChase();
        return;
    }
    agent->speed = chaseSpeed;
    agent->isStopped = false;
    agent->updateRotation = true;
    // Set again at each tick, so that the path follows a moving player and is renewed after a
    // teleport.
    agent->SetDestination(player->Position());
    // The timer restarts whether or not the teleport happened, so a try that fails waits a full
    // interval for the next.
    if (ChaseTeleportTimer.Get().ExpiredOrNotRunning()) {
        TryTeleport();
        ChaseTeleportTimer = TickTimer::After(chaseTeleportInterval);
    }
}

void SmilerAI::TryTeleport() {
    // Only the place it leaves has to be out of sight; the point it goes to is taken without
    // asking for that.
    if (HauntedPlayerSees(Object().Position() + kUp * kSightHeight))
        return;
    const std::optional<Vec3> point = AppearancePoint(false);
    if (!point)
        return;
    WarpTo(*point);
    FaceHauntedPlayer();
    BroadcastPresence(true, true, false);
}

void SmilerAI::StopChase() {
    // It stays where the chase ended.
    CurrentState = SmilerState::Hidden;
    HaltAgent();
    BroadcastPresence(false, false, false);
    RestartCooldown(hauntInterval);
}

void SmilerAI::Disappear() {
    // Sought from where it stands now, so it has to come before any move. With no unseen point
    // nearby it retreats to the safe position.
    const std::optional<Vec3> point = DisappearancePoint();
    if (point)
        WarpTo(*point);
    else
        MoveToSafePosition();
    HaltAgent();
    CurrentState = SmilerState::Hidden;
    BroadcastPresence(false, false, false);
    RestartCooldown(hauntInterval);
}

void SmilerAI::Reset() {
    seenByPlayerThisAppearance = playerApproachedThisAppearance = false;
    // Cleared here because ChooseHauntedPlayer leaves the tallies alone when it draws the same
    // player again.
    timesSeenByPlayer = 0;
    CurrentState = SmilerState::Hidden;
    HaltAgent();
    MoveToSafePosition();
    BroadcastPresence(false, false, false);
    ChooseHauntedPlayer();
    RestartCooldown(failedHauntRetryInterval);
}

// Where it goes.

std::optional<Vec3> SmilerAI::AppearancePoint(bool hidden) const {
    const SceneObject* player = HauntedPlayer();
    if (!player)
        return std::nullopt;
    const Vec3 at = player->Position();
    const Vec3 behind = -player->Forward();
    // The first pass keeps to what the player cannot see, when asked; the second takes what it finds.
    for (const bool requireHidden : {hidden, false}) {
        // Pairing each yaw with a random key and sorting by the key shuffles them, so no direction
        // is favoured.
        std::array<std::pair<float, float>, kAppearanceYaws.size()> order;
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = {Rng().Value(), kAppearanceYaws[i]};
        std::ranges::sort(order);
        for (const auto& [key, yaw] : order) {
            const Vec3 direction = RotatedAboutUp(behind, yaw);
            const float distance = Rng().Range(minAppearDistance, maxAppearDistance);
            // Tries 8 to 14 m from the player by default and takes the nearest point on the mesh.
            // A point pulled in to 6.5 m is then refused, one at 7.2 m is kept.
            const std::optional<Vec3> point = NearestNavPoint(at + direction * distance, navMeshSearchRadius);
            // The mesh may pull a far point right up to the player.
            if (!point || Distance(*point, at) < minAppearDistance - 1)
                continue;
            if (requireHidden && HauntedPlayerSees(*point + kUp * kSightHeight))
                continue;
            return point;
        }
    }
    return std::nullopt;
}

std::optional<Vec3> SmilerAI::DisappearancePoint() const {
    const SceneObject* player = HauntedPlayer();
    if (!player)
        return std::nullopt;
    Vec3 away = Horizontal(Object().Position() - player->Position());
    // Within 0.1 m of the player there is no usable direction away from them, so its own right
    // stands in.
    if (LengthSquared(away) < 0.01f)
        away = Object().Right();
    away = Normalized(away);
    // Starts straight away from the player and turns by 45 degrees, so the fifth try leads toward
    // them. The first point on the mesh that they cannot see wins.
    for (int i = 0; i < 8; ++i) {
        const Vec3 direction = AngleAxis(static_cast<float>(i) * 45, kUp) * away;
        const std::optional<Vec3> point =
            NearestNavPoint(Object().Position() + direction * kDisappearDistance, navMeshSearchRadius);
        if (point && !HauntedPlayerSees(*point + kUp * kSightHeight))
            return point;
    }
    return std::nullopt;
}

bool SmilerAI::HauntedPlayerSees(Vec3 point) const {
    const SceneObject* player = HauntedPlayer();
    if (!player)
        return false;
    // Only the player's own peer has the camera; elsewhere the eyes are guessed.
    Vec3 eye = player->Position() + kUp * kEyeHeight;
    Vec3 view = player->Forward();
    const auto* character = player->Get<FirstPersonController>();
    // The camera gives the true height and pitch of the look; the guess has only the body's
    // forward and a fixed height.
    if (character && character->playerCamera && character->HasInputAuthority()) {
        eye = character->playerCamera->Object().Position();
        view = character->playerCamera->Object().Forward();
    }
    const Vec3 line = point - eye;
    if (Length(line) > localSightCheckDistance)
        return false;
    // The angle means nothing when either vector has almost no length, so the test is then
    // skipped. The limit is measured to one side: 60 degrees allows a cone of 120.
    if (Length(view) * Length(line) >= 1e-15f && Angle(view, line) > localSightAngle)
        return false;
    return !Blocked(eye, point, nullptr);
}

bool SmilerAI::Blocked(Vec3 from, Vec3 to, const SceneObject* ignoredRoot) const {
    const float distance = Distance(from, to);
    if (distance <= kShortestSightLine)
        return false;
    const SceneObject* player = HauntedPlayer();
    // The smiler and its player are left out, or their own bodies would block the line between
    // them.
    const QueryFilter filter = QueryFilter::Solids({&Object(), ignoredRoot, player});
    return Raycast(from, to - from, distance, filter).has_value();
}

void SmilerAI::FaceHauntedPlayer() {
    const SceneObject* player = HauntedPlayer();
    if (!player)
        return;
    // Flattened, so that a player on higher or lower ground does not tilt it. Nearly above or
    // below them it keeps its rotation.
    const Vec3 toward = Horizontal(player->Position() - Object().Position());
    if (LengthSquared(toward) > 0.001f)
        Object().SetRotation(LookRotation(toward));
}

void SmilerAI::WarpTo(Vec3 point) {
    if (!agent) {
        Object().SetPosition(point);
        return;
    }
    agent->SetEnabled(true);
    // Falls back in steps: the nearest mesh point, then the point itself, then a plain move of the
    // object if the agent refuses.
    if (const std::optional<Vec3> onMesh = NearestNavPoint(point, navMeshSearchRadius))
        agent->Warp(*onMesh, navMeshSearchRadius);
    else if (!agent->Warp(point, 0))
        Object().SetPosition(point);
}

void SmilerAI::MoveToSafePosition() {
    // With no mesh near the safe position the object is placed there directly, without warping the
    // agent.
    if (agent && NearestNavPoint(safePosition, navMeshSearchRadius))
        WarpTo(safePosition);
    else
        Object().SetPosition(safePosition);
}

bool SmilerAI::AgentReady() {
    // More than a question: an enabled agent that is off the mesh is snapped back onto it, and
    // only a failure to do so makes it unready.
    return agent && agent->IsEnabled() && (agent->IsOnMesh() || SnapToMesh());
}

void SmilerAI::HaltAgent() {
    if (agent && agent->IsEnabled() && agent->IsOnMesh()) {
        agent->ResetPath();
        // Stays set until BeginChase or ChasingStep clears it.
        agent->isStopped = true;
    }
}

// What each peer sees.

bool SmilerAI::IsHauntedPeer(int player) const {
    // Has to come first: the input authority is not withdrawn when nobody is left to haunt, so its
    // last holder would still pass the next test.
    if (player < 0)
        return false;
    if (HasInputAuthority())
        return true;
    const Ref<NetworkObject> local = Runner() ? Runner()->LocalPlayerObject() : Ref<NetworkObject>{};
    return local && local->InputAuthority() == player;
}

FirstPersonController* SmilerAI::LocalCharacter() {
    // The search through the world is repeated only when the cached character is gone or no longer
    // belongs to this peer.
    if (cachedLocalPlayer && cachedLocalPlayer->HasInputAuthority())
        return cachedLocalPlayer.Get();
    cachedLocalPlayer = {};
    for (FirstPersonController* character : World().FindAll<FirstPersonController>())
        if (character->HasInputAuthority()) {
            cachedLocalPlayer = *character;
            break;
        }
    return cachedLocalPlayer.Get();
}

void SmilerAI::OnFrame() {
    if (!IsSpawned() || !NetObject()->IsValid() || !localVisible || CurrentState != SmilerState::Staring)
        return;
    // The first sighting is reported at once, later ones every half second. The repeats matter
    // when a report arrives while the grace time still runs on the state authority, which drops
    // it.
    if (localReportedSeenThisAppearance && Time().Now() < nextLocalSightReportTime)
        return;
    if (!GraceTimer.Get().ExpiredOrNotRunning() || !IsHauntedPeer(HauntedPlayerId))
        return;
    FirstPersonController* character = LocalCharacter();
    if (!character || !IsAliveTarget(character->Object()) || !LocalPlayerSeesMe(*character))
        return;
    localReportedSeenThisAppearance = true;
    nextLocalSightReportTime = Time().Now() + kReportInterval;
    RPC_ReportSeenByHauntedPlayer();
}

bool SmilerAI::LocalPlayerSeesMe(FirstPersonController& character) const {
    // A detection by the sensor is enough by itself; the camera's distance, angle and line are
    // tested only without one.
    if (character.sensor && character.sensor->Detects(Object()))
        return true;
    if (!character.playerCamera)
        return false;
    const SceneObject& camera = character.playerCamera->Object();
    const Vec3 target = Object().Position() + kUp * kSightHeight;
    const Vec3 line = target - camera.Position();
    if (Length(line) > localSightCheckDistance || Angle(camera.Forward(), line) > localSightAngle)
        return false;
    // hauntingPlayer is not networked and may be empty on this peer, so the local character is
    // named here to keep it from blocking its own view.
    return !Blocked(camera.Position(), target, &character.Object());
}

void SmilerAI::BroadcastPresence(bool visible, bool killing, bool breathing) {
    // The presence RPC runs its body here at once, with the same values as everywhere else.
    RPC_ApplyPresence(visible, killing, breathing, HauntedPlayerId);
}

void SmilerAI::ApplyPresence(bool visible, bool killing, bool breathing, int hauntedPlayerId) {
    const bool shown = visible && IsSpawned() && IsHauntedPeer(hauntedPlayerId);
    // Each showing starts the reports afresh, so a new appearance can be reported without waiting
    // out the last interval.
    if (shown) {
        localReportedSeenThisAppearance = false;
        nextLocalSightReportTime = 0;
    }
    localVisible = shown;
    for (const Ref<MeshRenderer>& renderer : renderers)
        if (renderer)
            renderer->SetEnabled(shown);
    if (fogObject)
        fogObject->SetActive(shown);
    // On at the haunted player's peer alone, and only in a chase, so a staring smiler does not
    // kill by touch.
    if (killCollider)
        killCollider->SetEnabled(shown && killing);
    if (bodyCollider)
        bodyCollider->SetEnabled(shown);
    if (shown && animator)
        animator->Play(killing ? "chase" : "stare", 0.2f);
    if (!smilerAudioSource)
        return;
    if (shown && breathing && smilerBreathingSound) {
        // Breathing that already plays is left running, so a repeated presence does not start it
        // over. Hiding, chasing or having no clip stops the source.
        if (!smilerAudioSource->IsPlaying() || smilerAudioSource->clip != smilerBreathingSound)
            smilerAudioSource->Play(smilerBreathingSound, true);
    } else if (smilerAudioSource->IsPlaying()) {
        smilerAudioSource->Stop();
    }
}

void SmilerAI::PlaySeenStinger(int hauntedPlayerId) {
    // The RPC reaches all peers, and this test keeps the stinger to the haunted one.
    if (!IsHauntedPeer(hauntedPlayerId) || !smilerSeenSound)
        return;
    if (seenAudioSource)
        seenAudioSource->PlayOneShot(smilerSeenSound);
    else if (smilerAudioSource)
        smilerAudioSource->PlayOneShot(smilerSeenSound);
}

} // namespace drennholt
