#include "content/enemies/EnemyTemplates.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "game/run/EnemySettings.h"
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

/// It stands there as it was made, facing the player. Nothing spawns it, so it does not move; a kind that
/// keeps out of sight until it shows itself to its player is shown as that player sees it.
void StandInCorridor(const std::string& kind) {
    AddEnemyTemplates();
    const Stance corridor = FirstCorridor();
    SceneObject& enemy =
        World().Instantiate(*FindTemplate(kind), corridor * kEnemyFeet, corridor.rotation * Euler(0, 180, 0));
    for (MeshRenderer* renderer : enemy.GetAllInChildren<MeshRenderer>(Inactive::Include)) {
        renderer->SetEnabled(true);
        for (SceneObject* part = &renderer->Object(); part != &enemy; part = part->Parent())
            part->SetActive(true);
    }
    for (ParticleEmitter* effect : enemy.GetAllInChildren<ParticleEmitter>(Inactive::Include))
        effect->Object().SetActive(true);
    AddCamera(corridor * kPlayerEyes, corridor * kLookAt, kFieldOfView);
}

} // namespace

std::vector<TourStop> EnemyStops() {
    std::vector<TourStop> stops;
    for (const std::string& kind : KindsWithTemplates())
        stops.push_back({fmt::format("corridor-{}", kind), [kind] { StandInCorridor(kind); }, kSettlingTime});
    return stops;
}

} // namespace drennholt
