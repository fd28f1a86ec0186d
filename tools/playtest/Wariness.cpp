#include "playtest/Wariness.h"

#include "engine/scene/Device.h"
#include "game/enemies/BacteriaAI.h"
#include "game/enemies/CeilingHiderAI.h"
#include "game/enemies/EnemyTargets.h"
#include "game/enemies/GooTrigger.h"
#include "game/enemies/HoundAI.h"
#include "game/enemies/SmilerAI.h"
#include "game/player/FirstPersonController.h"

#include <algorithm>

namespace drennholt {

namespace {

/// Beyond the edge that the hound watches, for where a player stands when it is seen to be there.
constexpr float kTerritoryBerth = 4;
/// Round a blob of goo, which is 1.5 m by 1.2 m: a boot anywhere on it wakes the bacteria.
constexpr float kGooBerth = 1.1f;
/// Round the volume below a clinging ceiling hider, 1.6 m across: walking into it brings it down.
constexpr float kClingingBerth = 1.3f;
/// Round one that has just dropped: its legs stab 1.8 m all round it.
constexpr float kLandedBerth = 2.4f;
/// An enemy that hunts counts as after whoever is this near it, besides the nearest.
constexpr float kHuntedWithin = 12;

bool Hunts(HoundAI::State state) {
    return state == HoundAI::State::Barking || state == HoundAI::State::Chase ||
           state == HoundAI::State::Attacking;
}

bool Hunts(BacteriaAI::State state) {
    return state == BacteriaAI::State::Chase || state == BacteriaAI::State::Attack;
}

bool Hunts(CeilingHiderAI::State state) {
    return state == CeilingHiderAI::State::JumpingDown || state == CeilingHiderAI::State::Attack ||
           state == CeilingHiderAI::State::Chase;
}

/// Whether a hunting enemy is taken to be after the player: they are the living player nearest to it, which
/// is whom a hound that saw somebody has in its sights, or near enough to be next.
bool IsAfter(const SceneObject& enemy, const FirstPersonController& player) {
    const SceneObject* nearest = NearestLivingPlayer(enemy.Position(), kInfinity);
    return nearest == &player.Object() ||
           Length(Horizontal(player.Object().Position() - enemy.Position())) <= kHuntedWithin;
}

} // namespace

std::vector<Danger> StandingDangers() {
    std::vector<Danger> dangers;
    // A hound barks at whoever comes into its territory, and no player outruns it once it gives chase.
    for (const HoundAI* hound : World().FindAll<HoundAI>())
        if (hound->IsSpawned() && !hound->isDead && hound->networkedHasHomePosition)
            dangers.push_back({hound->networkedHomePosition, hound->territoryRadius + kTerritoryBerth});
    // The goo lies in plain sight, and what it wakes runs faster than any player.
    for (const GooTrigger* goo : World().FindAll<GooTrigger>())
        if (goo->IsSpawned())
            dangers.push_back({goo->Object().Position(), kGooBerth});
    // A hider is seen climbing to its place, and hangs there pale against the ceiling.
    for (const CeilingHiderAI* hider : World().FindAll<CeilingHiderAI>()) {
        if (!hider->IsSpawned())
            continue;
        if (hider->currentState == CeilingHiderAI::State::Hidden)
            dangers.push_back({hider->Object().Position(), kClingingBerth});
        else if (hider->currentState == CeilingHiderAI::State::Attack)
            dangers.push_back({hider->Object().Position(), kLandedBerth});
    }
    return dangers;
}

bool AnyCovers(const std::vector<Danger>& dangers, Vec3 point) {
    return std::ranges::any_of(dangers, [point](const Danger& danger) { return danger.Covers(point); });
}

const SceneObject* StaringSmiler(const FirstPersonController& player) {
    for (const SmilerAI* smiler : World().FindAll<SmilerAI>())
        if (smiler->IsSpawned() && smiler->LocalVisible() &&
            smiler->CurrentState == SmilerAI::SmilerState::Staring &&
            Distance(smiler->Object().Position(), player.Object().Position()) <=
                smiler->localSightCheckDistance)
            return &smiler->Object();
    return nullptr;
}

const SceneObject* Pursuer(const FirstPersonController& player) {
    for (const SmilerAI* smiler : World().FindAll<SmilerAI>())
        if (smiler->IsSpawned() && smiler->LocalVisible() &&
            smiler->CurrentState == SmilerAI::SmilerState::Chasing)
            return &smiler->Object();
    for (const HoundAI* hound : World().FindAll<HoundAI>())
        if (hound->IsSpawned() && !hound->isDead && Hunts(hound->currentState) &&
            IsAfter(hound->Object(), player))
            return &hound->Object();
    for (const BacteriaAI* bacteria : World().FindAll<BacteriaAI>())
        if (bacteria->IsSpawned() && Hunts(bacteria->currentState) && IsAfter(bacteria->Object(), player))
            return &bacteria->Object();
    for (const CeilingHiderAI* hider : World().FindAll<CeilingHiderAI>())
        if (hider->IsSpawned() && Hunts(hider->currentState) && IsAfter(hider->Object(), player))
            return &hider->Object();
    return nullptr;
}

Vec3 FleeFrom(const SceneObject& pursuer) {
    if (const HoundAI* hound = pursuer.Get<HoundAI>(); hound && hound->networkedHasHomePosition)
        return hound->networkedHomePosition;
    return pursuer.Position();
}

} // namespace drennholt
