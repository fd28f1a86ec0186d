/*
 * Holds the contents of a set and serves them in three forms: scenery to draw, plain shapes, and
 * scene objects with colliders. The constructor works out the shells and the rock once, and the
 * const methods read them. Shells stand in the order of the rooms, so one index serves for both.
 */
#include "engine/set/Set.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/set/SetRecipe.h"

#include <fmt/core.h>

namespace drennholt {

namespace {

// Slabs are extruded by minus this, away from the room, so they take up none of its space.
constexpr float kWallThickness = 0.2f;

SetContents ReadContents(const DataNode& file) {
    file.AllowOnly({"rooms", "props", "lamps", "fittings", "solids", "spots", "points"});
    Kit kit;
    // The fixed seed makes a file give the same set whenever it is read.
    Random random(0);
    SetContents contents;
    SetRecipe(file, kit).AddTo(contents, {}, {}, random);
    return contents;
}

MeshPart SurfaceOf(const SetContents::Water& water, const Bounds& room) {
    Panel surface{room, kUp};
    // Flattens the panel at the water's height above the room's floor: a floor at 1 and a depth of
    // 0.5 put it at 1.5.
    surface.area.min.y = surface.area.max.y = room.min.y + water.depth;
    MeshBuilder builder;
    surface.AddTo(builder);
    return {builder.Build(), water.material};
}

// A rough room gets a margin for its hollows and its rounding: a depth of 0.8 gives 0.8 + 0.5 =
// 1.3. Other rooms get 0.
Floorplan FloorplanOf(std::span<const SetContents::Room> rooms) {
    std::vector<Floorplan::Room> plan;
    for (const SetContents::Room& room : rooms)
        plan.push_back({room.box, room.style->rough ? room.style->rough->depth + Rock::kRounding : 0});
    return Floorplan(plan);
}

// The box is given by half its size, so a side of 2 is passed as 1.
Box Placed(const Bounds& box, const Stance& pose = {}) {
    return {pose * box.Center(), box.Size() / 2.0f, pose.rotation};
}

} // namespace

std::shared_ptr<const Set> Set::Load(std::string_view name) {
    return CachedAsset<Set>(name, [&] { return Set(DataNode::Load(fmt::format("sets/{}.yaml", name))); });
}

Set::Set(const DataNode& recipe) : Set(ReadContents(recipe)) {}

// All boxes are gathered before the first shell, as each shell is worked out against the whole
// list. All rock is added before Weather(), which has to know where the skin ends, and the
// collision meshes come last, from the moved points.
Set::Set(SetContents contents) : contents(std::move(contents)) {
    const std::vector<SetContents::Room>& rooms = this->contents.rooms;
    std::vector<Bounds> boxes;
    boxes.reserve(rooms.size());
    for (const SetContents::Room& room : rooms)
        boxes.push_back(room.box);
    for (const SetContents::Room& room : rooms) {
        // A room gets an entry even if its shell has no panels, or the indices would no longer
        // match.
        shells.push_back({ShellOf(room.box, boxes)});
        if (room.style->rough)
            rock.Add(shells.back().panels, *room.style->rough);
    }
    rock.Weather();
    for (std::size_t index = 0; index < rooms.size(); ++index)
        if (rooms[index].style->rough && !shells[index].panels.empty())
            shells[index].rock = rock.Solid(shells[index].panels);
}

Bounds Set::GetBounds() const {
    Bounds bounds;
    for (const SetContents::Room& room : contents.rooms)
        bounds.Include(room.box);
    return bounds;
}

Scenery Set::MakeScenery() const {
    Scenery scenery{.floorplan = FloorplanOf(contents.rooms)};
    for (std::size_t index = 0; index < shells.size(); ++index) {
        const auto& [box, style, water] = contents.rooms[index];
        const std::vector<Panel>& panels = shells[index].panels;
        scenery.Add(style->rough ? rock.Parts(panels, *style) : style->Finish(panels, box.min.y));
        if (water)
            scenery.pieces.push_back({SurfaceOf(*water, box)});
    }
    for (const auto& [prop, pose, state] : contents.props)
        prop->AddTo(scenery, pose.Matrix(), state);
    return scenery;
}

std::vector<Shape> Set::Shapes() const {
    std::vector<Shape> shapes;
    for (const Shell& shell : shells) {
        if (shell.rock)
            shapes.emplace_back(PlacedMesh{shell.rock});
        else
            for (const Panel& panel : shell.panels)
                shapes.emplace_back(Placed(panel.Extruded(-kWallThickness)));
    }
    for (const SetContents::PlacedProp& placed : contents.props)
        for (const Bounds& solid : placed.prop->solids)
            shapes.emplace_back(Placed(solid, placed.pose));
    return shapes;
}

void Set::AddObjects(SceneObject& object) const {
    for (std::size_t step = 0; step < StepCount(); ++step)
        AddObjects(object, step);
}

void Set::AddObjects(SceneObject& object, std::size_t step) const {
    // Rooms come first and then props: with 3 rooms, step 3 is the prop at index 0.
    if (step >= shells.size()) {
        const auto& [prop, pose, state] = contents.props[step - shells.size()];
        // A prop that is all scenery adds no child, though it still takes up a step.
        if (prop->NeedsObject(state)) {
            SceneObject& child = object.AddChild(prop->name, pose.position);
            child.SetLocalRotation(pose.rotation);
            prop->AddTo(child, state);
        }
        return;
    }

    const Shell& shell = shells[step];
    const std::string& ground = contents.rooms[step].style->ground;
    SceneObject& walls = object.AddChild("Walls");
    if (shell.rock) {
        // Rock is a single collider, so its walls and ceiling get the floor's material too; with
        // slabs, the floor alone gets it.
        walls.Add<MeshCollider>(shell.rock).SetMaterial(ground);
        return;
    }
    for (const Panel& panel : shell.panels) {
        const Bounds slab = panel.Extruded(-kWallThickness);
        BoxCollider& collider = walls.Add<BoxCollider>(slab.Size(), slab.Center());
        if (panel.normal == kUp)
            collider.SetMaterial(ground);
    }
}

} // namespace drennholt
