/*
 * Finds players, waypoints and attackers for enemies by asking the scene and the network session
 * afresh on each call, keeping nothing in between. The player status is looked up from the given
 * object upwards, and the loose alive test built on it filters both the list of living players and
 * a sensor's detections. For attackers there are two halves: one turns a scene object into a
 * player id, the other turns such an id back into an object.
 */
#include "game/enemies/EnemyTargets.h"

#include "engine/navigation/RangeSensor.h"
#include "engine/scene/Device.h"
#include "game/player/FirstPersonController.h"
#include "game/player/PlayerMatchStatus.h"
#include "game/player/Tags.h"
#include "net/session/NetworkRunner.h"

namespace drennholt {

namespace {

constexpr std::string_view kWaypointTag = "AINode";

const PlayerMatchStatus* StatusOf(const SceneObject& player) {
    return player.GetInParents<PlayerMatchStatus>();
}

} // namespace

bool IsAliveTarget(const SceneObject& player) {
    const PlayerMatchStatus* status = StatusOf(player);
    return !status || (!status->playerDead && !status->inbetweenDeath);
}

bool IsAliveInLevel(const SceneObject& player) {
    const PlayerMatchStatus* status = StatusOf(player);
    const auto* character = player.GetInParents<FirstPersonController>();
    return status && status->IsAlive() && character && character->playerInLevel;
}

std::vector<SceneObject*> LivingPlayers() {
    std::vector<SceneObject*> living = World().FindAllTagged(kPlayerTag);
    std::erase_if(living, [](const SceneObject* player) { return !IsAliveTarget(*player); });
    return living;
}

SceneObject* NearestLivingPlayer(Vec3 from, float range) {
    SceneObject* nearest = nullptr;
    // Distances are compared squared, which spares a root: a range of 5 becomes 25, and a player
    // exactly 5 away still passes. As `best` shrinks with each find, of two equally near players
    // the later one wins.
    float best = range * range;
    for (SceneObject* player : LivingPlayers()) {
        const float distance = LengthSquared(player->Position() - from);
        if (distance <= best) {
            best = distance;
            nearest = player;
        }
    }
    return nearest;
}

std::vector<SceneObject*> SeenPlayers(RangeSensor& sensor) {
    std::vector<SceneObject*> seen = sensor.Detections();
    std::erase_if(seen, [](const SceneObject* object) {
        return object->Tag() != kPlayerTag || !IsAliveTarget(*object);
    });
    return seen;
}

std::vector<Ref<SceneObject>> Waypoints() {
    std::vector<Ref<SceneObject>> points;
    for (SceneObject* point : World().FindAllTagged(kWaypointTag))
        points.emplace_back(*point);
    return points;
}

PlayerId AttackerIdOf(const SceneObject* attacker) {
    const NetworkObject* network = attacker ? attacker->GetInParents<NetworkObject>() : nullptr;
    return network && network->IsValid() ? network->InputAuthority() : kNoPlayer;
}

SceneObject* PlayerObjectOf(PlayerId player) {
    NetworkRunner* runner = NetworkRunner::instance();
    if (player == kNoPlayer || !runner)
        return nullptr;
    // A player can leave between the hit and its handling, so the id must still be in the session
    // before its object is asked for.
    const std::vector<PlayerId> active = runner->Players();
    if (std::ranges::find(active, player) == active.end())
        return nullptr;
    const Ref<NetworkObject> object = runner->PlayerObject(player);
    return object ? &object->Object() : nullptr;
}

} // namespace drennholt
