#include "playtest/Wariness.h"

#include "engine/scene/Device.h"
#include "game/enemies/EnemyTargets.h"
#include "game/enemies/HoundAI.h"
#include "game/enemies/SmilerAI.h"
#include "game/player/FirstPersonController.h"

#include <algorithm>

namespace drennholt {

namespace {

/// Beyond the edge that the hound watches, for where a player stands when it is seen to be there.
constexpr float kTerritoryBerth = 4;

bool Hunts(HoundAI::State state) {
    return state == HoundAI::State::Barking || state == HoundAI::State::Chase ||
           state == HoundAI::State::Attacking;
}

/// The living player nearest to the enemy, which is whom a hound that saw somebody has in its sights.
bool IsNearestTo(const SceneObject& enemy, const FirstPersonController& player) {
    const SceneObject* nearest = NearestLivingPlayer(enemy.Position(), kInfinity);
    return nearest == &player.Object();
}

} // namespace

std::vector<Danger> StandingDangers() {
    std::vector<Danger> dangers;
    // A hound barks at whoever comes into its territory, and no player outruns it once it gives chase.
    for (const HoundAI* hound : World().FindAll<HoundAI>())
        if (hound->IsSpawned() && !hound->isDead && hound->networkedHasHomePosition)
            dangers.push_back({hound->networkedHomePosition, hound->territoryRadius + kTerritoryBerth});
    return dangers;
}

bool AnyCovers(const std::vector<Danger>& dangers, Vec3 point) {
    return std::ranges::any_of(dangers, [point](const Danger& danger) { return danger.Covers(point); });
}

const SceneObject* StaringSmiler() {
    for (const SmilerAI* smiler : World().FindAll<SmilerAI>())
        if (smiler->IsSpawned() && smiler->LocalVisible() &&
            smiler->CurrentState == SmilerAI::SmilerState::Staring)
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
            IsNearestTo(hound->Object(), player))
            return &hound->Object();
    return nullptr;
}

} // namespace drennholt
