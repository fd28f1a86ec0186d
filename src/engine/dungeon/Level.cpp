/*
 * Turns a layout into the contents of a `Set`: rooms with their dressings, doorways, passages and
 * lamp markers. `Furnish` draws from one random stream for all the dressing, so its order decides
 * what a seed gives, and `TagLamps` comes last because it reads the props the others placed. The
 * finished set then serves the lookups by tag and the baking of the navigation mesh.
 */
#include "engine/dungeon/Level.h"

namespace drennholt {

namespace {

constexpr LampOdds kAllDead{.dead = 1};
constexpr float kQuarterTurn = 90;
constexpr float kWidestBeam = 180;

void AddRoom(SetContents& set, const Layout::Room& room, const LampOdds& odds, Random& random) {
    room.kind->recipe.AddTo(set, Level::PoseOf(room), odds, random);
    for (std::size_t index = 0; index < room.neighbours.size(); ++index) {
        const Doorway doorway = room.DoorwayAt(index);
        // A doorway that leads nowhere gets its kind's `blank` in place of a `frame`.
        const Dressing& dressing = room.neighbours[index] ? doorway.kind->frame : doorway.kind->blank;
        dressing.AddTo(set, Level::PoseOf(doorway), odds, random);
    }
}

void AddPassage(SetContents& set, const Layout::Passage& passage, const LampOdds& odds, Random& random) {
    for (const GridBox& box : passage.boxes)
        set.AddRoom(
            {{ToMetres(box.min) + Level::kOrigin, ToMetres(box.max) + Level::kOrigin}, passage.kind->style});

    // An odd number of boxes has a true middle: of three, it is index 1.
    const GridBox& gridMiddle = passage.boxes[passage.boxes.size() / 2];
    const GridPoint size = gridMiddle.max - gridMiddle.min;
    // A half width of 60 asks for at least 120 along both x and z.
    const bool hasRoomForProps = std::min(size.x, size.z) >= 2 * passage.kind->halfWidth;
    if (!passage.closesLoop || !hasRoomForProps)
        return;
    const Bounds middle = gridMiddle.InMetres();
    // On the floor at the centre, turned a quarter when the box is longer along x, such as 400 by
    // 120.
    const Stance pose{Level::kOrigin + Vec3(middle.Center().x, middle.min.y, middle.Center().z),
                      Euler(0, size.x > size.z ? kQuarterTurn : 0, 0)};
    passage.kind->passage.AddTo(set, pose, odds, random);
}

void TagLamps(SetContents& set) {
    const std::string tag(Level::kLampTag);
    const auto point = std::make_shared<const Prop>(Prop{.name = tag, .tag = tag});
    // Gathered apart, since adding to `set.props` inside the loop could invalidate the iteration.
    std::vector<SetContents::PlacedProp> points;
    for (const auto& [prop, pose, state] : set.props)
        if (const auto& lamp = prop->lamp;
            lamp && state == Lamp::State::Lit && lamp->angle <= kWidestBeam && lamp->glow > 0)
            points.push_back(
                {point, pose * Stance{lamp->position, FromToRotation(kForward, lamp->direction)}});
    set.props.insert(set.props.end(), points.begin(), points.end());
}

SetContents Furnish(const Flow& flow, const Layout& layout, int seed) {
    // Not the stream that the layout was drawn from.
    Random random(~static_cast<std::uint64_t>(seed));
    SetContents set;
    for (const Layout::Room& room : layout.rooms) {
        // The first room is ruled out before the draw, so it uses up no random number.
        const bool dark = &room != &layout.rooms.front() && random.Chance(flow.blackout);
        AddRoom(set, room, dark ? kAllDead : room.kind->lampOdds, random);
    }
    for (const Layout::Passage& passage : layout.passages)
        AddPassage(set, passage, flow.lampOdds, random);
    TagLamps(set);
    return set;
}

} // namespace

// The parameter has been moved from by the time the set is made, so `this->layout` is read, and
// `layout` must be declared ahead of `set`.
Level::Level(const Flow& flow, Layout layout, int seed)
    : layout(std::move(layout)), set(std::make_shared<const Set>(Furnish(flow, this->layout, seed))) {}

Stance Level::PoseOf(const Layout::Room& room) {
    return {kOrigin + ToMetres(room.pose.offset),
            Euler(0, kQuarterTurn * static_cast<float>(room.pose.quarters), 0)};
}

Stance Level::PoseOf(const Doorway& doorway) {
    // Faces against `outward`, into the room.
    return {kOrigin + ToMetres(doorway.position), LookRotation(-Vec3(doorway.outward))};
}

std::vector<Stance> Level::Tagged(std::string_view tag) const {
    std::vector<Stance> poses;
    for (const SetContents::PlacedProp& placed : set->Contents().props)
        if (placed.prop->tag == tag)
            poses.push_back(placed.pose);
    return poses;
}

std::shared_ptr<const NavMesh> Level::BakeNavMesh() const {
    std::vector<Vec3> entrances;
    for (const Stance& entrance : Tagged(kEntranceTag))
        entrances.push_back(entrance.position);
    return NavMesh::Bake(set->Shapes(), entrances);
}

} // namespace drennholt
