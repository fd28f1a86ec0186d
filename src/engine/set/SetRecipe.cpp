/*
 * Parses a recipe into rooms and a dressing once, in the recipe's own coordinates, and can then
 * place them into a set under a given pose. The constructor reads the dressing and then the rooms,
 * refusing rooms that overlap each other. `AddTo` leaves the recipe unchanged and moves both parts
 * by the same pose, so furnishings stay where they belong in their rooms.
 */
#include "engine/set/SetRecipe.h"

#include "engine/set/Rock.h"

namespace drennholt {

namespace {

SetContents::Room ReadRoom(const DataNode& node, Kit& kit) {
    node.AllowOnly({"from", "to", "style", "water"});
    SetContents::Room room{ReadBox(node), kit.StyleNamed(node["style"])};
    // Checked on the corners as written, before `AddTo` applies a pose.
    if (room.style->rough && !(IsOnRockGrid(room.box.min) && IsOnRockGrid(room.box.max)))
        node.Fail("a rough room's corners must be at whole or half metres");
    if (const DataNode* water = node.Find("water")) {
        water->AllowOnly({"depth", "material"});
        room.water = {water->Get<float>("depth"), Material::From((*water)["material"])};
    }
    return room;
}

Dressing ReadDressing(const DataNode& file, Kit& kit) {
    const DataNode* props = file.Find("props");
    Dressing dressing = props ? Dressing(*props, kit) : Dressing();
    for (const DataNode& node : file.Items("lamps")) {
        const Lamp lamp = ReadLamp(node);
        // The lamp goes in with a default stance, as its own data has been read in the recipe's
        // coordinates; its state is passed on beside it.
        dressing.Add({.lamp = lamp}, {}, lamp.state);
    }
    if (const DataNode* node = file.Find("fittings"))
        dressing.Add({.model = std::make_shared<const Model>(*node)});
    for (const DataNode& node : file.Items("solids"))
        dressing.Add({.solids = {ReadBox(node)}});
    for (const DataNode& node : file.Fields("spots")) {
        node.AllowOnly({"at", "turn"});
        dressing.Add({.name = node.Key(), .isSpot = true}, Stance::From(node));
    }
    // The key serves a whole list: `ItemSpawn: [[1, 0, 1], [2, 0, -1]]` adds two entries, both
    // named and tagged `ItemSpawn`, which differ only in position.
    for (const DataNode& list : file.Fields("points"))
        for (const DataNode& point : list.Items())
            dressing.Add({.name = list.Key(), .tag = list.Key()}, {point.As<Vec3>()});
    return dressing;
}

} // namespace

SetRecipe::SetRecipe(const DataNode& file, Kit& kit) : dressing(ReadDressing(file, kit)) {
    for (const DataNode& node : file["rooms"].Items()) {
        const SetContents::Room room = ReadRoom(node, kit);
        // Rooms that merely touch pass, since `ShareSpace` wants more than a millimetre in common
        // on each axis. One that ends at x = 3 and one that starts there share 0 m, and so open
        // into each other instead of failing.
        if (std::ranges::any_of(rooms, [&](const auto& other) { return ShareSpace(room.box, other.box); }))
            node.Fail("this room overlaps an earlier one");
        rooms.push_back(room);
    }
    if (rooms.empty())
        file["rooms"].Fail("there must be at least one");
}

void SetRecipe::AddTo(SetContents& set, const Stance& pose, const LampOdds& odds, Random& random) const {
    // A room stays an axis-aligned box, which is why the pose is limited to quarter turns: 6 by 4
    // metres turned by 90 degrees is exactly 4 by 6, while at 45 degrees no such box has the
    // room's shape.
    for (const auto& [box, style, water] : rooms)
        set.AddRoom({box.Transformed(pose.Matrix()), style, water});
    dressing.AddTo(set, pose, odds, random);
}

} // namespace drennholt
