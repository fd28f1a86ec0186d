/*
 * Spawns the given template through the network runner, at this object or at a tagged one, and
 * lets the spawn callback warp its navigation agent onto the mesh within 1 m.
 */
#include "game/enemies/DebugSpawnSmiler.h"

#include "engine/core/Log.h"
#include "engine/navigation/NavAgent.h"
#include "net/session/NetworkRunner.h"

namespace drennholt {

namespace {

constexpr std::string_view kSpawnOnLevelTag = "SpawnOnLevel";
constexpr float kPlacementRadius = 1;

} // namespace

void DebugSpawnSmiler::SpawnEnemyInstant(const Template& enemy) {
    spawnedEnemy = true;
    NetworkRunner* runner = NetworkRunner::instance();
    if (!runner)
        return;
    SceneObject* point = spawnOnLevel ? World().FindTagged(kSpawnOnLevelTag) : &Object();
    if (!point)
        return;
    runner->Spawn(enemy, point->Position(), point->Rotation(), kNoPlayer, [](NetworkObject& spawned) {
        // An enemy with no agent on itself or its children stays where it was spawned, and neither
        // line is logged.
        NavAgent* agent = spawned.Object().GetInChildren<NavAgent>();
        if (!agent)
            return;
        if (agent->Warp(spawned.Object().Position(), kPlacementRadius))
            LogInfo("Spawned {} and placed it on the navigation mesh.", spawned.Object().name);
        else
            LogWarning("Placing {} on the navigation mesh failed.", spawned.Object().name);
    });
}

} // namespace drennholt
