/*
 * Drives the building of a level as a routine: `Generate` clears what is there and starts `Run`,
 * which awaits `Build` and reports how it ended. `Build` lays the level out on a worker, then adds
 * its objects to the scene a batch a frame while a second task bakes the navigation mesh.
 */
#include "engine/dungeon/Dungeon.h"

#include "engine/audio/EchoZone.h"
#include "engine/navigation/NavSurface.h"
#include "engine/scene/Device.h"

namespace drennholt {

namespace {

constexpr std::size_t kStepsAFrame = 150;

} // namespace

void Dungeon::Generate() {
    Clear();
    generation = StartRoutine(Run());
}

void Dungeon::Clear() {
    generation.Stop();
    if (root)
        root->Destroy();
    level.reset();
}

Routine Dungeon::Run() {
    Status outcome = Status::Complete;
    try {
        co_await Build(flow, seed);
    } catch (...) {
        LogException(Describe());
        Clear();
        outcome = Status::Failed;
    }
    // Let go of before the signal, so that a handler which calls `Generate` finds no running build
    // to stop.
    generation = {};
    statusChanged(outcome);
}

Routine Dungeon::Build(std::string levelName, int levelSeed) {
    statusChanged(Status::LayingOut);
    const auto [built, atmosphere] = co_await worker.Start([levelName, levelSeed] {
        return std::pair(std::make_shared<const Level>(*Flow::Load(levelName), levelSeed),
                         Atmosphere::Load(levelName));
    });
    level = built;
    root = World().Create("Level");
    AddAtmosphere(*root, *built, atmosphere);
    // The task holds its own share of the level, so `Clear` can drop `level` while it bakes.
    auto navMesh = worker.Start([built] { return built->BakeNavMesh(); });
    statusChanged(Status::Building);

    for (std::size_t step = 0; step < built->set->StepCount(); ++step) {
        // Step 0 waits too, so 400 steps are spread over three frames: from 0, 150 and 300.
        if (step % kStepsAFrame == 0)
            co_await NextFrame();
        built->set->AddObjects(*root, step);
    }
    auto baked = co_await std::move(navMesh);
    root->Add<NavSurface>(std::move(baked));
}

void AddAtmosphere(SceneObject& object, const Level& level, const Atmosphere& atmosphere) {
    const auto makeScenery = [set = level.set, atmosphere] {
        Scenery scenery = set->MakeScenery();
        scenery.ambient = atmosphere.ambient;
        scenery.bounce = atmosphere.bounce;
        return scenery;
    };
    object.Add<Place>(level.set->GetBounds(), makeScenery, atmosphere.fog);
    object.Add<EchoZone>(level.set->GetBounds(), atmosphere.echo, atmosphere.acoustics);
}

} // namespace drennholt
