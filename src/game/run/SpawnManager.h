#pragma once

#include "engine/scene/Singleton.h"
#include "game/run/EnemySettings.h"
#include "game/run/LevelSettings.h"
#include "net/session/NetworkBehaviour.h"

#include <map>
#include <set>

namespace drennholt {

/// Fills each new level: on its state authority the items and the mines at once, and from 35 s later one
/// enemy at a time, within the level's budget, at the waypoint furthest from the players. The clean-up at the
/// end of a round stops it. What it spawns belongs to the peer that holds the director.
class SpawnManager : public NetworkBehaviour, public Singleton<SpawnManager> {
public:
    static constexpr double kEnemyDelay = 35;
    /// Between one enemy and the next, and before the first.
    static constexpr float kMinEnemyWait = 30;
    static constexpr float kMaxEnemyWait = 60;
    static constexpr double kRetryWait = 1;
    /// How far from a waypoint its spot on the navigation mesh may lie, and how much higher or lower.
    static constexpr float kNavSampleRadius = 5;
    static constexpr float kMaxHeightStep = 3;

    /// On every peer, once each level is built; `currentLevelSettings` is set first.
    void SpawnItems();
    void SpawnMines();
    /// Local, on every peer: a beam under each lamp, above the lowest quality.
    void SpawnVolumetricLights();
    /// On every peer, at the end of a round. It also calls off an enemy loop that is still waiting to start.
    void StopSpawning();

    /// Whether the enemy loop runs on this peer now.
    bool IsEnemyLoopRunning() const { return enemyLoop.IsRunning(); }

    /// The enemy loop is meant to run, so a new authority takes it up.
    Networked<bool> IsEnemySpawning{this, "IsEnemySpawning"};

    /// The level being played, on every peer, until the next one is built.
    std::shared_ptr<const LevelSettings> currentLevelSettings;
    /// Names among the `NetworkTemplates`; empty for none.
    std::string minePrefab;
    /// Local, under each lamp.
    const Template* volumetricLightPrefab = nullptr;
    /// The kinds that the scene knows, by the names that the levels' tables use.
    std::map<std::string, EnemySettings, std::less<>> enemyKinds;

    /// Of the loop that runs on this peer, since it was last stopped.
    int currentPowerLevel = 0;
    /// The once-only kinds that have come this round; a new holder learns them from the level.
    std::set<std::string, std::less<>> enemySpawnedDict;

private:
    void OnCreate() override;
    void OnStateAuthorityChanged() override;

    bool TrySpawnItem(Vec3 point);
    Routine EnemyDelay();
    Routine EnemyLoop();
    bool TrySpawnEnemy(const std::vector<Ref<SceneObject>>& spawnPoints);
    /// A new holder of the director counts the once-only kinds that already stand in the level as come, so
    /// that none comes twice in a round.
    void NoteStandingOnceOnlyKinds();
    /// The kind's name and settings, or none.
    const std::pair<const std::string, EnemySettings>* PickEnemy();
    bool SpawnEnemyAtValidTransform(const EnemySettings& kind, std::vector<Ref<SceneObject>> spawnPoints);

    RoutineHandle enemyDelay;
    RoutineHandle enemyLoop;
};

} // namespace drennholt
