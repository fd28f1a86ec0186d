#include "content/enemies/EnemyTemplates.h"
#include "engine/physics/Queries.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "game/run/EnemySettings.h"
#include "game/run/LevelSettings.h"
#include "net/session/NetworkTemplates.h"
#include "playtest/Staging.h"
#include "playtest/Tour.h"

#include <fmt/core.h>

namespace drennholt {

namespace {

constexpr std::string_view kLevel = "level0";
constexpr std::string_view kCorridor = "corridor";
/// Along the corridor, from its middle: the player stands under one lamp, and the enemy under the next, five
/// metres off.
constexpr Vec3 kPlayerEyes{0, 1.65f, -2.4f};
constexpr Vec3 kEnemyFeet{0, 0, 2.6f};
/// What the player looks at: level with the enemy's shoulders, so that something of a person's height meets
/// their eyes rather than standing below them.
constexpr Vec3 kLookAt{0, 1.3f, 2.6f};
/// Narrower than a player's: the corridor's near walls, bright under the lamp over the player, fall out of
/// the picture, and the enemy and the dark behind it fill it.
constexpr float kFieldOfView = 38;
/// Long enough for the level's light to settle.
constexpr double kSettlingTime = 1.5;

/// In the level where it is met most, it stands this far into the level from the entrance, or short of the
/// first wall.
constexpr float kHomeDistance = 5;
constexpr float kHomeClearance = 1;

const Template* FindTemplate(std::string_view name) {
    return Service<NetworkTemplates>().Find(NetworkTemplates::KindOf(name));
}

/// The kinds that have templates, by their templates' names, the mine among them. Asks a device of its own.
std::vector<std::string> KindsWithTemplates() {
    Device device({.terminalLevel = LogLevel::Warning});
    const Device::Scope scope(device);
    AddEnemyTemplates();
    std::vector<std::string> kinds{std::string(kMineTemplate)};
    for (const auto& [name, kind] : EnemySettings::LoadAll())
        if (FindTemplate(kind.enemyPrefab))
            kinds.push_back(kind.enemyPrefab);
    return kinds;
}

/// The first corridor of the level, as the portal builds it.
Stance FirstCorridor() {
    for (const Layout::Room& room : GenerateLevel(std::string(kLevel)).layout.rooms)
        if (room.kind->name == kCorridor)
            return Level::PoseOf(room);
    throw std::runtime_error(fmt::format("{} has no {}.", kLevel, kCorridor));
}

/// The level whose `enemiesToSpawn` weighs the kind most, if any does.
std::optional<std::string> HomeOf(const std::string& kind) {
    std::optional<std::string> home;
    float heaviest = 0;
    for (const DataNode& level : DataNode::Load("data/levels.yaml").Fields())
        for (const auto& [spawnObject, spawnChance] : LevelSettings::Load(level.Key())->enemiesToSpawn)
            if (spawnObject == kind && spawnChance > heaviest) {
                home = level.Key();
                heaviest = spawnChance;
            }
    return home;
}

/// It stands there as it was made, facing the player. Nothing spawns it, so it does not move; a kind that
/// keeps out of sight until it shows itself to its player is shown as that player sees it.
void StandFacing(const std::string& kind, Vec3 feet, Quat facing) {
    AddEnemyTemplates();
    SceneObject& enemy = World().Instantiate(*FindTemplate(kind), feet, facing);
    for (MeshRenderer* renderer : enemy.GetAllInChildren<MeshRenderer>(Inactive::Include)) {
        renderer->SetEnabled(true);
        for (SceneObject* part = &renderer->Object(); part != &enemy; part = part->Parent())
            part->SetActive(true);
    }
    for (ParticleEmitter* effect : enemy.GetAllInChildren<ParticleEmitter>(Inactive::Include))
        effect->Object().SetActive(true);
}

void StandInCorridor(const std::string& kind) {
    const Stance corridor = FirstCorridor();
    StandFacing(kind, corridor * kEnemyFeet, corridor.rotation * Euler(0, 180, 0));
    AddCamera(corridor * kPlayerEyes, corridor * kLookAt, kFieldOfView);
}

/// As a player meets it on coming in, by the level's own light, with the flashlight off.
void StandAtHome(const std::string& kind, const std::string& level) {
    const Stance entrance = GenerateLevel(level).Tagged(Level::kEntranceTag).at(0);
    const Vec3 eyes = entrance * Vec3(0, kPlayerEyes.y, 0);
    const Vec3 ahead = entrance.rotation * kForward;
    const auto wall = Raycast(eyes, ahead, kHomeDistance + kHomeClearance, {.triggers = Triggers::Ignore});
    const float distance = wall ? std::min(kHomeDistance, wall->distance - kHomeClearance) : kHomeDistance;
    const Vec3 feet = entrance.position + ahead * distance;
    StandFacing(kind, feet, entrance.rotation * Euler(0, 180, 0));
    AddCamera(eyes, feet + kUp * kLookAt.y, kFieldOfView);
}

} // namespace

std::vector<TourStop> EnemyStops() {
    std::vector<TourStop> stops;
    for (const std::string& kind : KindsWithTemplates()) {
        stops.push_back({fmt::format("corridor-{}", kind), [kind] { StandInCorridor(kind); }, kSettlingTime});
        if (const auto home = HomeOf(kind))
            stops.push_back({fmt::format("home-{}-{}", *home, kind),
                             [kind, home] { StandAtHome(kind, *home); }, kSettlingTime});
    }
    return stops;
}

} // namespace drennholt
