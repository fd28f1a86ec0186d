/*
 * Rebuilds the level from a seed and fills it with items once it stands. The state authority draws
 * the seed, and on receiving it a peer starts one routine that clears the old level, sets seed and
 * flow, starts the build and waits. The wait hangs on isDungeonGenerating, which a status handler
 * drops when the generator reports completion. Only then are the level's settings handed to the
 * spawner.
 */
#include "engine/core/Log.h"
#include "engine/dungeon/Dungeon.h"
#include "game/profile/FirebasePlayerAnalytics.h"
#include "game/run/RoundManager.h"
#include "game/run/SpawnManager.h"

#include <limits>

namespace drennholt {

// The same flow and seed build the same level everywhere: every peer hears the one seed, and reads the one
// shared level.

void RoundManager::RegenerateDungeon() {
    if (!HasStateAuthority())
        return;
    if (debugMode)
        LogDebug("Has State Authority - Regenerate Dungeon");
    RegenerateDungeonRpc(Rng().Range(0, std::numeric_limits<int>::max()));
}

void RoundManager::OnRegenerateDungeon(int seed) {
    // Leaves before touching the running routine or isDungeonGenerating. The -1 stands in the
    // report where a finished build puts its duration.
    if (!runtimeDungeon) {
        if (debugMode)
            LogError("The dungeon generator of the round controller is missing.");
        FirebasePlayerAnalytics::TrackDungeonGeneration("start", LevelId(), currentRun, seed, -1,
                                                        "missing_runtime");
        return;
    }
    // One that waits on a build that failed must not hand over the next level a second time.
    regeneration.Stop();
    regeneration = StartRoutine(RegenerateSequence(seed));
}

Routine RoundManager::RegenerateSequence(int seed) {
    const double started = Time().UnscaledNow();
    FirebasePlayerAnalytics::TrackDungeonGeneration("start", LevelId(), currentRun, seed, -1, "ok");
    Dungeon& dungeon = *runtimeDungeon;
    if (debugMode)
        LogDebug("Deleting Old Dungeon");
    // A routine stopped midway leaves its handler connected, so it is dropped before Clear and
    // before the new one is added.
    dungeon.statusChanged.Disconnect(this);
    dungeon.Clear();

    if (debugMode)
        LogDebug("Creating Seed: {}", seed);
    // Raised, and the handler connected, before Generate is called: a build that completes within
    // that call still lowers the flag, and the wait below falls straight through.
    isDungeonGenerating = true;
    dungeon.statusChanged.Connect(this, [this, generator = Ref<Dungeon>(dungeon)](Dungeon::Status status) {
        if (status != Dungeon::Status::Complete)
            return;
        isDungeonGenerating = false;
        if (generator)
            generator->statusChanged.Disconnect(this);
    });
    if (debugMode)
        LogDebug("Generating New Floor");
    dungeon.seed = seed;
    // The result is null for an unknown level or an empty slot. The flow is then blank, not the
    // one left from the previous build.
    const LevelSettings* settings = GetLevelSettings(selectedRoomLevel);
    dungeon.flow = settings ? settings->dungeonFlow : std::string();
    dungeon.Generate();

    // A failed build leaves this waiting until the next opening clears it.
    co_await Until([this] { return !isDungeonGenerating; });
    if (debugMode)
        LogDebug("Generation Done");
    FinishGeneratingLevel();
    FirebasePlayerAnalytics::TrackDungeonGeneration("complete", LevelId(), currentRun, seed,
                                                    static_cast<float>(Time().UnscaledNow() - started), "ok");
    if (debugMode)
        LogDebug("Final Touches");
}

// A negative level would turn into a huge index in the cast, so one comparison guards both ends.
// With three entries, 0 to 2 pass and 3 gives null.
const LevelSettings* RoundManager::GetLevelSettings(RoomLevel level) const {
    const auto index = static_cast<std::size_t>(level);
    if (index >= levelSettings.size()) {
        LogWarning("No LevelSettings matched for the selected room level!");
        return nullptr;
    }
    return levelSettings[index].get();
}

void RoundManager::FinishGeneratingLevel() {
    const auto index = static_cast<std::size_t>(selectedRoomLevel.Get());
    if (index >= levelSettings.size()) {
        LogWarning("No LevelSettings matched for the selected room level!");
        return;
    }
    SpawnManager* spawner = SpawnManager::instance();
    if (!spawner || !levelSettings[index]) {
        if (debugMode)
            LogError("SpawnManager instance or LevelSettings is null!");
        return;
    }
    // Set before SpawnItems, so the spawner already holds this level's settings when it starts.
    spawner->currentLevelSettings = levelSettings[index];
    spawner->SpawnItems();
}

} // namespace drennholt
