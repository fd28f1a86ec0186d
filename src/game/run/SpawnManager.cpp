/*
 * Fills a level with items, mines, lamp beams and, after a delay, a steady trickle of enemies.
 * SpawnItems starts it all: each peer makes its own beams, while the state authority alone spawns
 * the networked things and starts EnemyDelay, which leads into EnemyLoop. That loop waits, then
 * retries until one enemy is placed, within a power budget and with some kinds allowed once.
 * StopSpawning ends the delay and the loop and forgets the once-only kinds; when the authority
 * passes to another peer, OnStateAuthorityChanged takes the loop up there.
 */
#include "game/run/SpawnManager.h"

#include "engine/core/Log.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/Navigation.h"
#include "engine/render/Display.h"
#include "game/items/Item.h"
#include "game/player/FirstPersonController.h"
#include "net/session/NetworkRunner.h"
#include "net/session/NetworkTemplates.h"

#include <algorithm>

namespace drennholt {

namespace {

constexpr std::string_view kItemSpawnTag = "ItemSpawn";
constexpr std::string_view kMineSpawnTag = "MineSpawn";
constexpr std::string_view kEnemySpawnTag = "AINode";
constexpr std::string_view kPlayerTag = "Player";
constexpr std::string_view kLampTag = "Lamps";
constexpr std::string_view kBeamName = "VolumetricLight";
/// Where a new enemy's agent may find the mesh.
constexpr float kAgentPlacementRadius = 1;

const Template* FindTemplate(std::string_view name) {
    return name.empty() ? nullptr : Service<NetworkTemplates>().Find(NetworkTemplates::KindOf(name));
}

/// Both ends included.
int RangeInclusive(int min, int max) {
    // Range leaves out its upper end, hence the 1: from 2 to 4 it draws 2, 3 or 4.
    return Rng().Range(min, max + 1);
}

std::string Show(Vec3 point) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", point.x, point.y, point.z);
}

/// From 0 to 100, both included.
float DrawPercent() {
    // The remainder runs from 0 to 100000, so the steps are 0.001 wide: 45250 becomes 45.25.
    return static_cast<float>(Rng().Next() % 100001) / 1000.0f;
}

// Gives Refs because EnemyLoop keeps its list across waits, in which a point may go; the empty
// ones are dropped before use.
std::vector<Ref<SceneObject>> Tagged(std::string_view tag) {
    std::vector<Ref<SceneObject>> points;
    for (SceneObject* object : World().FindAllTagged(tag))
        points.emplace_back(*object);
    return points;
}

} // namespace

void SpawnManager::OnCreate() {
    BecomeInstance();
}

// Items and mines.

void SpawnManager::SpawnItems() {
    // Before the authority test, since the beams are local objects that each peer has to make for
    // itself.
    SpawnVolumetricLights();
    if (!HasStateAuthority())
        return;
    std::vector<Ref<SceneObject>> points = Tagged(kItemSpawnTag);
    if (!currentLevelSettings || currentLevelSettings->itemsToSpawn.empty())
        return;
    Rng().Shuffle(points);

    // With minItems 3, maxItems 6, a draw of 5 and 4 points, the first pass tries all 4. If only 2
    // succeed, the second goes over the points again until there are 3, not 5.
    const int count = RangeInclusive(currentLevelSettings->minItems, currentLevelSettings->maxItems);
    int spawned = 0;
    for (std::size_t i = 0; i < points.size() && spawned < count; ++i)
        spawned += TrySpawnItem(points[i]->Position());
    // A second go tops up to the least, so a point may so take two.
    for (std::size_t i = 0; i < points.size() && spawned < currentLevelSettings->minItems; ++i)
        spawned += TrySpawnItem(points[i]->Position());

    SpawnMines();
    // Ends a delay left from an earlier call, so that two never run side by side.
    enemyDelay.Stop();
    enemyDelay = StartRoutine(EnemyDelay());
}

// Chances add up along the list. With entries of 50 and 30, a draw of 40 takes the first, 70 the
// second, and 90 passes both, so the point stays empty.
bool SpawnManager::TrySpawnItem(Vec3 point) {
    const float draw = DrawPercent();
    float sum = 0;
    for (const LevelSettings::SpawnableObject& entry : currentLevelSettings->itemsToSpawn) {
        sum += entry.spawnChance;
        if (draw > sum)
            continue;
        // An entry that cannot be spawned lets the draw fall through to the next that can.
        const Item* item = Item::Find(entry.spawnObject);
        // The first usable entry settles it: if its spawn gives nothing, the result is false and
        // no later entry is tried.
        if (const Template* prefab = item ? FindTemplate(item->spawnPrefab) : nullptr)
            return static_cast<bool>(Runner()->Spawn(*prefab, point));
    }
    return false;
}

void SpawnManager::SpawnMines() {
    if (!currentLevelSettings) {
        LogWarning("LevelSettings is not assigned!");
        return;
    }
    std::vector<Ref<SceneObject>> points = Tagged(kMineSpawnTag);
    if (points.empty())
        return;
    // A negative draw counts as no mines. Each point takes at most one, so a count of 5 with 3
    // points tries 3.
    const int count =
        std::max(0, RangeInclusive(currentLevelSettings->minMines, currentLevelSettings->maxMines));
    Rng().Shuffle(points);
    const Template* mine = FindTemplate(minePrefab);
    if (!mine)
        return;
    for (int i = 0; i < count && i < static_cast<int>(points.size()); ++i)
        Runner()->Spawn(*mine, points[i]->Position());
}

void SpawnManager::SpawnVolumetricLights() {
    // The lowest quality has no beams at all.
    if (Service<Display>().quality == Quality::Low || !volumetricLightPrefab)
        return;
    for (SceneObject* lamp : World().FindAllTagged(kLampTag)) {
        if (lamp->FindChild(kBeamName))
            continue;
        SceneObject& beam = World().Instantiate(*volumetricLightPrefab, {}, kNoRotation, lamp);
        beam.SetLocalPosition({});
        // The FindChild test above looks for this name, so a second call gives no lamp a second
        // beam.
        beam.name = kBeamName;
    }
}

// Enemies.

Routine SpawnManager::EnemyDelay() {
    co_await Seconds(kEnemyDelay);
    // Asked again because the authority may have passed to another peer during the wait.
    if (!HasStateAuthority())
        co_return;
    // OnStateAuthorityChanged reads this to decide whether a new authority has a loop to take up.
    IsEnemySpawning = true;
    enemyLoop.Stop();
    enemyLoop = StartRoutine(EnemyLoop());
}

// Each turn gathers the points anew, waits a random time and then tries every kRetryWait seconds
// until one enemy is spawned. Having no points ends the loop for good, not just the turn.
Routine SpawnManager::EnemyLoop() {
    while (true) {
        const std::vector<Ref<SceneObject>> points = Tagged(kEnemySpawnTag);
        if (points.empty()) {
            LogWarning("No enemy spawn points found!");
            co_return;
        }
        LogInfo("Attempting Spawn");
        co_await Seconds(Rng().Range(kMinEnemyWait, kMaxEnemyWait));
        while (!TrySpawnEnemy(points))
            co_await Seconds(kRetryWait);
    }
}

bool SpawnManager::TrySpawnEnemy(const std::vector<Ref<SceneObject>>& spawnPoints) {
    if (!currentLevelSettings || currentLevelSettings->enemiesToSpawn.empty()) {
        LogWarning("No enemies configured for spawning or LevelSettings is missing!");
        return false;
    }
    // Drawn afresh on each try, so a kind that is too strong or already used up can give way to
    // another at the next retry.
    const auto* pick = PickEnemy();
    if (!pick)
        return false;
    const auto& [name, kind] = *pick;
    // Equal to what is left still fits.
    if (currentPowerLevel + kind.enemyPowerLevel > currentLevelSettings->maxPowerLevel)
        return false;
    if (kind.onlyOneSpawns && enemySpawnedDict.contains(name)) {
        LogInfo("Enemy {} can only spawn once and has already been spawned.", kind.enemyPrefab);
        return false;
    }
    if (!SpawnEnemyAtValidTransform(kind, spawnPoints))
        return false;
    // Charged only after a successful spawn. With a maximum of 10 and 7 in use, a kind of 3 still
    // fits and one of 4 does not.
    currentPowerLevel += kind.enemyPowerLevel;
    if (kind.onlyOneSpawns)
        enemySpawnedDict.insert(name);
    return true;
}

// Matches the names of the objects in the world against the once-only kinds' prefab names, so that
// a peer taking over the loop does not add a second of one that already stands.
void SpawnManager::NoteStandingOnceOnlyKinds() {
    const std::vector<NetworkObject*> standing = World().FindAll<NetworkObject>();
    for (const auto& [name, kind] : enemyKinds)
        if (kind.onlyOneSpawns && std::ranges::any_of(standing, [&](const NetworkObject* object) {
                return object->Object().name == kind.enemyPrefab;
            }))
            enemySpawnedDict.insert(name);
}

// Unlike an item that cannot be spawned, an unknown name lends its chance to nobody. With an
// unknown 40, then kinds of 30 and 50, a draw of 25 takes the first kind, 60 the second, and 90
// gives null. The result points into enemyKinds.
const std::pair<const std::string, EnemySettings>* SpawnManager::PickEnemy() {
    const float draw = DrawPercent();
    float sum = 0;
    for (const LevelSettings::SpawnableObject& entry : currentLevelSettings->enemiesToSpawn) {
        // A name that is no kind of enemy does not count towards the sum.
        const auto kind = enemyKinds.find(entry.spawnObject);
        if (kind == enemyKinds.end())
            continue;
        sum += entry.spawnChance;
        if (sum >= draw)
            return &*kind;
    }
    return nullptr;
}

// Takes the list by value, as it drops and reorders points while the loop goes on using its own
// copy.
bool SpawnManager::SpawnEnemyAtValidTransform(const EnemySettings& kind,
                                              std::vector<Ref<SceneObject>> spawnPoints) {
    const std::vector<SceneObject*> players = World().FindAllTagged(kPlayerTag);
    if (players.empty()) {
        LogWarning("No players found!");
        return false;
    }
    Vec3 sum{};
    int counted = 0;
    for (const SceneObject* player : players)
        if (player->Get<FirstPersonController>()) {
            sum += player->Position();
            ++counted;
        }
    // Tagged objects without a FirstPersonController are left out of the mean. If none has one,
    // distances are measured from the origin.
    const Vec3 mean = counted ? sum / static_cast<float>(counted) : Vec3{};

    // Has to come before the sort, which dereferences each point.
    std::erase_if(spawnPoints, [](const Ref<SceneObject>& point) { return !point; });
    // Farthest from the players' mean position first: distances of 4, 20 and 9 are tried as 20, 9,
    // 4. The first usable point wins.
    std::ranges::stable_sort(spawnPoints, std::greater{}, [mean](const Ref<SceneObject>& point) {
        return Distance(point->Position(), mean);
    });
    const Template* prefab = FindTemplate(kind.enemyPrefab);
    for (const Ref<SceneObject>& point : spawnPoints) {
        const Vec3 at = point->Position();
        const std::optional<Vec3> onMesh = NearestNavPoint(at, kNavSampleRadius);
        if (!onMesh) {
            LogWarning("Sampling the navigation mesh failed near spawn point '{}' at {}.", point->name,
                       Show(at));
            continue;
        }
        // The nearest mesh point may lie well above or below the mark, on another floor for
        // instance; such a point is passed over.
        const float step = std::abs(onMesh->y - at.y);
        if (step > kMaxHeightStep) {
            LogWarning("Spawn at '{}' failed: Y difference ({}) exceeds allowed threshold.", point->name,
                       step);
            continue;
        }
        if (!prefab)
            break;
        // Given to Spawn to run on the new enemy. A failed warp is only logged; the enemy stays
        // and still counts as spawned.
        const auto placeAgent = [](NetworkObject& enemy) {
            NavAgent* agent = enemy.Object().GetInChildren<NavAgent>();
            if (!agent)
                return;
            if (agent->Warp(enemy.Object().Position(), kAgentPlacementRadius))
                LogInfo("Enemy placed on the navigation mesh at {}.", Show(agent->Object().Position()));
            else
                LogWarning("Placing the enemy on the navigation mesh failed.");
        };
        // A refused spawn ends this try without going on to nearer points; EnemyLoop tries again
        // after its wait.
        if (!Runner()->Spawn(*prefab, *onMesh, kNoRotation, kNoPlayer, placeAgent))
            return false;
        LogInfo("Enemy spawned at valid position {} using spawn point '{}'.", Show(*onMesh), point->name);
        return true;
    }
    LogWarning("Failed to spawn enemy at any valid spawn point.");
    return false;
}

void SpawnManager::StopSpawning() {
    // The loop's delay goes with the loop, so a round closed quickly starts no loop in the lab.
    enemyDelay.Stop();
    enemyDelay = {};
    if (enemyLoop.IsRunning()) {
        // The loop is stopped on whichever peer runs it, but the shared flag is left for the
        // authority to clear.
        if (HasStateAuthority())
            IsEnemySpawning = false;
        enemyLoop.Stop();
        enemyLoop = {};
        currentPowerLevel = 0;
    }
    enemySpawnedDict.clear();
}

void SpawnManager::OnStateAuthorityChanged() {
    if (!HasStateAuthority())
        return;
    // Done even when no loop is to start now, so the once-only kinds are known to whichever loop
    // starts here later.
    NoteStandingOnceOnlyKinds();
    if (!IsEnemySpawning || enemyLoop.IsRunning())
        return;
    LogInfo("[SpawnManager] new authority – restarting spawn loop");
    // Goes straight into the loop, without the opening delay, as spawning was already under way.
    enemyLoop = StartRoutine(EnemyLoop());
}

} // namespace drennholt
