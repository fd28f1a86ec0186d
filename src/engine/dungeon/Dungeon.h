#pragma once

#include "engine/dungeon/Level.h"
#include "engine/scene/Component.h"
#include "engine/scene/Worker.h"

namespace drennholt {

/// Builds a level in the scene over several frames, the heavy parts on workers: its colliders, sounds and
/// tagged points, its navigation mesh, and on a device that draws its meshes and light. The level echoes
/// for a listener who is in it.
class Dungeon : public Component {
public:
    enum class Status { LayingOut, Building, Complete, Failed };

    /// Clears, and starts on `flow` and `seed`. An error is logged, and leaves no level and `Failed`.
    void Generate();
    /// Destroys the level, and stops one that is being built without a further status.
    void Clear();

    bool IsGenerating() const { return generation.IsRunning(); }
    /// None until its layout is done.
    const Level* CurrentLevel() const { return level.get(); }
    /// Holds all of the level's objects.
    SceneObject* Root() const { return root.Get(); }

    /// A folder of assets/levels.
    std::string flow;
    int seed = 0;
    /// Never raised with `Complete` or `Failed` from inside `Generate`.
    Signal<Status> statusChanged;

private:
    void OnDestroy() override { Clear(); }

    Routine Run();
    Routine Build(std::string levelName, int levelSeed);

    RoutineHandle generation;
    std::shared_ptr<const Level> level;
    Ref<SceneObject> root;
    Worker worker;
};

/// Makes the object show the level, and echo as it does.
void AddAtmosphere(SceneObject& object, const Level& level, const Atmosphere& atmosphere);

} // namespace drennholt
