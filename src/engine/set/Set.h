#pragma once

#include "engine/physics/Shape.h"
#include "engine/set/Rock.h"
#include "engine/set/SetContents.h"

namespace drennholt {

/// Furnished rooms with their walls up, in world space. It never changes, and any thread may make or use one.
class Set {
public:
    /// Reads the `SetRecipe` in assets/sets/<name>.yaml, once a process. Throws `AssetError`.
    static std::shared_ptr<const Set> Load(std::string_view name);

    /// Whatever the recipe leaves to chance comes out the same each time.
    explicit Set(const DataNode& recipe);
    explicit Set(SetContents contents);

    const SetContents& Contents() const { return contents; }
    /// Of its rooms.
    Bounds GetBounds() const;

    /// Builds the meshes.
    Scenery MakeScenery() const;
    /// What its colliders will fill.
    std::vector<Shape> Shapes() const;

    /// Gives the object, which stands at the origin, the colliders, sounds, spots and points as children.
    void AddObjects(SceneObject& object) const;
    /// The same a little at a time: call it with each number below `StepCount`.
    void AddObjects(SceneObject& object, std::size_t step) const;
    std::size_t StepCount() const { return shells.size() + contents.props.size(); }

private:
    /// One a room.
    struct Shell {
        std::vector<Panel> panels;
        /// Takes the panels' place in a rough room.
        std::shared_ptr<const CollisionMesh> rock;
    };

    SetContents contents;
    std::vector<Shell> shells;
    Rock rock;
};

} // namespace drennholt
