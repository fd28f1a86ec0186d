#include "engine/set/Set.h"

#include "engine/core/Assets.h"
#include "engine/physics/BoxCollider.h"

#include <fmt/core.h>

namespace drennholt {

namespace {

constexpr float kWallThickness = 0.2f;

BoxCollider& AddBox(SceneObject& object, const Bounds& box) {
    return object.Add<BoxCollider>(box.Size(), box.Center());
}

} // namespace

std::shared_ptr<const Set> Set::Load(std::string_view name) {
    return CachedAsset<Set>(name, [&] { return Set(DataNode::Load(fmt::format("sets/{}.yaml", name))); });
}

Set::Set(const DataNode& file) {
    file.AllowOnly({"rooms", "props", "lamps", "fittings", "solids", "spots"});
    ReadRooms(file["rooms"]);
    for (const DataNode& node : file.Items("props"))
        ReadProp(node);
    for (const DataNode& node : file.Items("lamps"))
        lamps.push_back(ReadLamp(node));
    if (const DataNode* node = file.Find("fittings"))
        fittings.emplace(*node);
    for (const DataNode& node : file.Items("solids"))
        solids.push_back(ReadBox(node));
    for (const DataNode& node : file.Fields("spots")) {
        node.AllowOnly({"at", "turn"});
        spots.emplace_back(node.Key(), Pose::From(node));
    }
}

Set::Pose Set::Pose::From(const DataNode& node) {
    Pose pose{node.Get<Vec3>("at")};
    if (const DataNode* turn = node.Find("turn"))
        pose.rotation = turn->IsList() ? Euler(turn->As<Vec3>()) : Euler(0, turn->As<float>(), 0);
    return pose;
}

void Set::ReadRooms(const DataNode& list) {
    std::vector<Bounds> boxes;
    for (const DataNode& node : list.Items()) {
        node.AllowOnly({"from", "to", "style"});
        const Bounds box = ReadBox(node);
        if (std::ranges::any_of(boxes, [&](const Bounds& other) { return ShareSpace(box, other); }))
            node.Fail("this room overlaps an earlier one");
        boxes.push_back(box);
        rooms.push_back({box, RoomStyle::NamedBy(node["style"])});
    }
    for (Room& room : rooms)
        room.shell = ShellOf(room.box, boxes);
}

void Set::ReadProp(const DataNode& node) {
    node.AllowOnly({"prop", "at", "turn", "state", "repeat"});
    PlacedProp placed{Prop::NamedBy(node["prop"]), Pose::From(node), node.Get("state", Lamp::State::Lit)};
    props.push_back(placed);

    if (const DataNode* repeat = node.Find("repeat")) {
        repeat->AllowOnly({"count", "step"});
        for (int copy = 1; copy < repeat->Get<int>("count"); ++copy) {
            placed.pose.position += repeat->Get<Vec3>("step");
            props.push_back(placed);
        }
    }
}

void Set::AddScenery(Scenery& scenery, const Mat4& matrix) const {
    for (const Room& room : rooms)
        scenery.Add(room.style.Finish(room.shell, room.box.min.y), matrix);
    for (const auto& [prop, pose, state] : props)
        prop.AddTo(scenery, matrix * pose.Matrix(), state);
    for (const Lamp& lamp : lamps)
        scenery.lamps.push_back(Transformed(lamp, matrix));
    if (fittings)
        scenery.Add(fittings->Parts(), matrix);
}

void Set::AddObjects(SceneObject& object) const {
    const auto addChild = [&](std::string name, const Pose& pose) -> SceneObject& {
        SceneObject& child = object.AddChild(std::move(name), pose.position);
        child.SetLocalRotation(pose.rotation);
        return child;
    };

    SceneObject& walls = object.AddChild("Walls");
    for (const Room& room : rooms) {
        for (const Panel& panel : room.shell) {
            BoxCollider& collider = AddBox(walls, panel.Extruded(-kWallThickness));
            if (panel.normal == kUp)
                collider.SetMaterial(room.style.ground);
        }
    }
    for (const Bounds& solid : solids)
        AddBox(walls, solid);
    for (const PlacedProp& placed : props)
        if (placed.prop.solid)
            AddBox(addChild("Prop", placed.pose), *placed.prop.solid);
    for (const auto& [name, pose] : spots)
        addChild(name, pose);
}

} // namespace drennholt
