/*
 * Reads kinds of doorway and of room from data nodes, and turns their metres into whole grid
 * units. A room's boxes are read first, because each doorway is then tested against them to find
 * the wall that it lies in and the way that it faces. Thin boxes from `Doorway::Outside` serve for
 * that test and for the one that keeps doorways from overlapping.
 */
#include "engine/dungeon/RoomKind.h"

#include "engine/set/Rock.h"

namespace drennholt {

namespace {

bool Holds(const GridBox& outer, const GridBox& inner) {
    return glm::all(glm::lessThanEqual(outer.min, inner.min)) &&
           glm::all(glm::lessThanEqual(inner.max, outer.max));
}

// The unit just inside must lie wholly in a single box, so a doorway cannot straddle two. The unit
// just outside must be clear of them all, or the doorway would open into another part of the same
// room.
bool OpensOutOf(std::span<const GridBox> boxes, const Doorway& doorway) {
    const auto holdsInside = [&](const GridBox& box) { return Holds(box, doorway.Outside(-1, 0)); };
    const auto liesOutside = [&](const GridBox& box) { return box.IsCloserThan(0, doorway.Outside(0, 1)); };
    return std::ranges::any_of(boxes, holdsInside) && std::ranges::none_of(boxes, liesOutside);
}

Doorway ReadDoorway(const DataNode& node, std::span<const GridBox> boxes,
                    std::span<const std::shared_ptr<const DoorwayKind>> kinds) {
    node.AllowOnly({"at", "kind"});
    // A doorway that names no kind gets the first one. `kinds` must not be empty even if a name is
    // given, since the default is worked out either way.
    const auto name = node.Get("kind", kinds.front()->name);
    const auto kind = std::ranges::find(kinds, name, &DoorwayKind::name);
    if (kind == kinds.end())
        node["kind"].Fail("the level has no such kind of doorway");
    if ((*kind)->style->rough && !IsOnRockGrid(node.Get<Vec3>("at")))
        node["at"].Fail("a rough doorway must be at whole or half metres");

    // The file does not say which way a doorway faces, so all four directions are tried, and the
    // first that leads out of the room is taken.
    for (int quarters = 0; quarters < 4; ++quarters) {
        Doorway doorway{ToGrid(node.Get<Vec3>("at")), Turned({0, 0, 1}, quarters), *kind};
        if (OpensOutOf(boxes, doorway))
            return doorway;
    }
    node.Fail("all of a doorway's width and height must lie in an outer wall of one of the boxes");
}

} // namespace

DoorwayKind::DoorwayKind(const DataNode& node, Kit& kit)
    : name(node.Key()), halfWidth(ToGrid(node.Get<Vec2>("size").x / 2)),
      height(ToGrid(node.Get<Vec2>("size").y)), style(kit.StyleNamed(node["style"])) {
    node.AllowOnly({"size", "style", "frame", "blank", "passage"});
    if (halfWidth <= 0 || height <= 0)
        node["size"].Fail("must be above 0");
    // Half the width is tested, so a width of 3 m passes with 1.5 m, and one of 2.5 m fails with
    // 1.25 m.
    if (style->rough && !IsOnRockGrid(ToMetres({halfWidth, height, 0})))
        node["size"].Fail("a rough doorway must be whole metres wide, and whole or half metres high");
    for (const auto& [field, dressing] :
         {std::pair("frame", &frame), {"blank", &blank}, {"passage", &passage}})
        if (const DataNode* props = node.Find(field))
            *dressing = Dressing(*props, kit);
}

// With a half width of 100 and a height of 250, `Outside(0, 50)` is 200 wide, 250 high and 50
// deep. A negative `near` reaches back into the room. Depending on `outward`, either corner may be
// the lower one on an axis.
GridBox Doorway::Outside(int near, int far) const {
    const GridPoint aside = Turned(outward, 1) * kind->halfWidth;
    return GridBox::Between(position + outward * near - aside,
                            position + outward * far + aside + GridPoint(0, kind->height, 0));
}

RoomKind::RoomKind(std::string name, const DataNode& file, Kit& kit,
                   std::span<const std::shared_ptr<const DoorwayKind>> doorwayKinds,
                   const LampOdds& usualOdds)
    : name(std::move(name)), recipe(file, kit), lampOdds(usualOdds) {
    file.AllowOnly(
        {"rooms", "props", "lamps", "fittings", "solids", "points", "doorways", "most", "failing"});
    for (const SetContents::Room& room : recipe.rooms)
        boxes.push_back({ToGrid(room.box.min), ToGrid(room.box.max)});
    for (const DataNode& node : file["doorways"].Items()) {
        const Doorway doorway = ReadDoorway(node, boxes, doorwayKinds);
        // Only the first unit outside each is compared, and only with doorways already read, so
        // the later of two that clash is the one reported.
        for (const Doorway& other : doorways)
            if (other.Outside(0, 1).IsCloserThan(0, doorway.Outside(0, 1)))
                node.Fail("this doorway overlaps an earlier one");
        doorways.push_back(doorway);
    }
    if (doorways.empty())
        file["doorways"].Fail("there must be at least one");
    file.Read("most", most);
    // The usual odds were copied in above, so a room without this field keeps them.
    if (const DataNode* failing = file.Find("failing")) {
        failing->AllowOnly({"dead", "flickering"});
        lampOdds.Read(*failing);
    }
}

} // namespace drennholt
