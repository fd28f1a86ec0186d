#include "bench/SimulationBench.h"

#include "engine/dungeon/Dungeon.h"
#include "engine/navigation/Navigation.h"
#include "game/items/Item.h"
#include "game/player/FirstPersonController.h"
#include "game/player/PlayerManager.h"
#include "game/player/PlayerMatchStatus.h"
#include "game/player/StatusManager.h"
#include "game/run/OpenPortal.h"
#include "game/run/RoundManager.h"
#include "game/run/SpawnManager.h"
#include "net/session/NetworkRunner.h"
#include "net/session/NetworkTemplates.h"
#include "playtest/Scenario.h"

#include <fmt/core.h>

#include <chrono>

namespace drennholt {

namespace {

constexpr int kPlayers = 4;
constexpr int kEnemies = 12;
constexpr int kItems = 40;
/// Long enough for the enemies to find the players, and for the first paths and sleeping bodies to settle.
constexpr double kWarmUpSeconds = 3;
constexpr double kMeasuredSeconds = 10;
/// Of a fresh employee's health: so much that no blow or chain of blows fells one while the bench runs, so
/// that the hunt lasts as long as the measuring.
constexpr float kToughness = 1e6f;
/// Items that share a spawn point lie this far apart, round it.
constexpr float kItemSpread = 0.4f;

struct Result {
    double millisecondsPerFrame = 0;
    int playersUp = 0;
};

const Template& TemplateOf(std::string_view name) {
    const Template* found = Service<NetworkTemplates>().Find(NetworkTemplates::KindOf(name));
    if (!found)
        throw std::runtime_error(fmt::format("There is no template \"{}\".", name));
    return *found;
}

/// Leaves the filling of the level to the bench: no items, mines or enemies of the director's own.
void EmptyLevelTables() {
    RoundManager& round = *RoundManager::instance();
    for (auto& settings : round.levelSettings) {
        LevelSettings empty = *settings;
        empty.minItems = empty.maxItems = empty.minMines = empty.maxMines = empty.maxPowerLevel = 0;
        settings = std::make_shared<const LevelSettings>(empty);
    }
}

bool IsLevelOpen(Crew& crew) {
    for (const Member& member : crew.members)
        if (!member.device->Do([] {
                const RoundManager& round = *RoundManager::instance();
                return round.portalOpen && !round.portalOpening && round.runtimeDungeon->CurrentLevel();
            }))
            return false;
    return true;
}

/// From the holder of the director, as it would fill the level.
void Fill(int enemies, int items) {
    SpawnManager& spawner = *SpawnManager::instance();
    spawner.StopSpawning();
    const Level& level = *RoundManager::instance()->runtimeDungeon->CurrentLevel();
    NetworkRunner& runner = *NetworkRunner::instance();

    const std::vector<Stance> nodes = level.Tagged("AINode");
    std::vector<const Template*> kinds;
    for (const auto& [name, kind] : spawner.enemyKinds)
        kinds.push_back(&TemplateOf(kind.enemyPrefab));
    if (nodes.empty() || kinds.empty())
        throw std::runtime_error("The level has no waypoints, or no kind of enemy has a template.");
    for (int index = 0; index < enemies; ++index) {
        // Spread along the level, a kind at a time.
        const Vec3 node = nodes[(nodes.size() - 1 - index * 7 % nodes.size())].position;
        const Vec3 at = NearestNavPoint(node, SpawnManager::kNavSampleRadius).value_or(node);
        runner.Spawn(*kinds[static_cast<std::size_t>(index) % kinds.size()], at);
    }

    const std::vector<Stance> spots = level.Tagged("ItemSpawn");
    std::vector<const Template*> loot;
    for (const LevelSettings::SpawnableObject& entry : spawner.currentLevelSettings->itemsToSpawn)
        if (const Item* item = Item::Find(entry.spawnObject))
            loot.push_back(&TemplateOf(item->spawnPrefab));
    if (spots.empty() || loot.empty())
        throw std::runtime_error("The level has no item spawn points, or no items.");
    for (int index = 0; index < items; ++index) {
        // Each time round the spots, a little further off them.
        const int lap = index / static_cast<int>(spots.size());
        const auto round = static_cast<float>(lap);
        const Vec3 offset = round > 0 ? Euler(0, 137 * round, 0) * kForward * kItemSpread : Vec3{};
        runner.Spawn(*loot[static_cast<std::size_t>(index) % loot.size()],
                     spots[static_cast<std::size_t>(index) % spots.size()].position + offset + kUp * 0.2f);
    }
}

/// Each to a waypoint of their own, spread from the entrance to the far end.
void SendPlayersIn(Crew& crew) {
    for (int index = 0; index < static_cast<int>(crew.members.size()); ++index)
        crew.members[static_cast<std::size_t>(index)].device->Do([index] {
            const std::vector<Stance> nodes =
                RoundManager::instance()->runtimeDungeon->CurrentLevel()->Tagged("AINode");
            const Stance& node = nodes[nodes.size() * static_cast<std::size_t>(index) / kPlayers];
            FirstPersonController& character = *LocalCharacter();
            character.statusManager->BoostHealth(kToughness);
            character.statusManager->ResetHealth();
            character.TeleportPlayer(node.position, node.rotation);
            character.playerInLevel = true;
            character.playerInLab = false;
            character.playerInBetween = false;
        });
}

int PlayersUp(Crew& crew) {
    return crew.members[0].device->Do([] {
        int up = 0;
        for (const Ref<FirstPersonController>& player : PlayerManager::instance()->AllPlayers())
            up += !player->matchStatus->playerDead && !player->matchStatus->inbetweenDeath;
        return up;
    });
}

Result Measure(int enemies, int items) {
    Crew crew({.players = kPlayers});
    crew.EnterLab();
    Device& holder = *crew.members[0].device;
    if (!holder.Do([] { return RoundManager::instance()->HasStateAuthority(); }))
        throw std::runtime_error("The first player does not hold the round.");
    // Idle bots cost their devices nothing worth timing, but they are no part of the game.
    for (Member& member : crew.members)
        member.device->Do([&] { member.bot->Object().Destroy(); });

    holder.Do([] {
        EmptyLevelTables();
        OpenPortal::instance()->Interaction();
    });
    if (!crew.RunUntil([&] { return IsLevelOpen(crew); }, 60))
        throw std::runtime_error("The portal did not open onto a level.");
    holder.Do([&] { Fill(enemies, items); });
    SendPlayersIn(crew);
    crew.Run(kWarmUpSeconds);

    using Stopwatch = std::chrono::steady_clock;
    Stopwatch::duration spent{};
    const int frames = RoundToInt(kMeasuredSeconds / Crew::kFrame);
    for (int frame = 0; frame < frames; ++frame) {
        crew.network.Step(Crew::kFrame);
        const auto start = Stopwatch::now();
        holder.Step(Crew::kFrame);
        spent += Stopwatch::now() - start;
        for (std::size_t other = 1; other < crew.members.size(); ++other)
            crew.members[other].device->Step(Crew::kFrame);
    }
    if (crew.Errors() > 0)
        throw std::runtime_error("Something went wrong in the level.");
    return {std::chrono::duration<double, std::milli>(spent).count() / frames, PlayersUp(crew)};
}

} // namespace

std::string MeasureSimulation() {
    const Result normal = Measure(kEnemies, kItems);
    const Result crowded = Measure(4 * kEnemies, 4 * kItems);
    return fmt::format(
        R"({{"ms_per_frame":{:.3f},"ms_per_frame_4x":{:.3f},"players_up":{},"players_up_4x":{}}})",
        normal.millisecondsPerFrame, crowded.millisecondsPerFrame, normal.playersUp, crowded.playersUp);
}

} // namespace drennholt
