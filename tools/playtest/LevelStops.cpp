#include "engine/dungeon/Dungeon.h"
#include "engine/physics/Queries.h"
#include "engine/render/MeshBuilder.h"
#include "playtest/Staging.h"
#include "playtest/Tour.h"

#include <fmt/core.h>

#include <set>

namespace drennholt {

namespace {

constexpr int kSeed = 1;
constexpr int kSpotsALevel = 6;
constexpr Vec3 kEyes{0, 1.65f, 0};
/// Long enough for steam to rise.
constexpr double kSettlingTime = 1.5;

Level BuildAlone(const std::string& name, const std::string& room) {
    const auto flow = Flow::Load(name);
    Level level(*flow, {.rooms = {{flow->rooms.at(room)}}}, kSeed);
    SceneObject& object = World().Create("Room");
    level.set->AddObjects(object);
    AddAtmosphere(object, level, Atmosphere::Load(name));
    return level;
}

/// How far a way ahead stays open, up to `reach`.
float OpenAhead(Vec3 eyes, Vec3 direction, float reach) {
    const auto wall = Raycast(eyes, direction, reach, {.triggers = Triggers::Ignore});
    return wall ? wall->distance : reach;
}

/// Where a picture has the most depth: of the directions up to a quarter turn either side of `ahead`, the
/// one that runs longest before a wall.
Vec3 LongestView(Vec3 eyes, Vec3 ahead) {
    constexpr float kReach = 30;
    constexpr int kSteps = 9;
    constexpr float kStep = 10;
    Vec3 longest = ahead;
    float longestOpen = OpenAhead(eyes, ahead, kReach);
    for (int step = -kSteps; step <= kSteps; ++step) {
        const Vec3 direction = Euler(0, kStep * static_cast<float>(step), 0) * ahead;
        if (const float open = OpenAhead(eyes, direction, kReach); open > longestOpen) {
            longest = direction;
            longestOpen = open;
        }
    }
    return longest;
}

/// From just inside a doorway, towards the middle of the part of the room that it opens into: the middle of
/// a room that bends may lie behind a wall. Where that middle is only a wall's breadth away, as across a
/// passage entered from its side, it looks the way with the most depth instead.
Camera& LookInto(const Layout::Room& room, std::size_t doorway) {
    constexpr Vec3 kInside{0.2f, 0, 0.5f};
    constexpr Vec3 kDownward{0, -0.2f, 0};
    const Stance pose = Level::PoseOf(room.DoorwayAt(doorway));
    const Vec3 eyes = pose * (kInside + kEyes);
    const Stance roomPose = Level::PoseOf(room);
    const Vec3 here = glm::inverse(roomPose.rotation) * (eyes - roomPose.position);
    const auto awayFromEyes = [&](const GridBox& box) {
        const Bounds bounds = box.InMetres();
        return glm::length(Horizontal(glm::clamp(here, bounds.min, bounds.max) - here));
    };
    const GridBox& part = *std::ranges::min_element(room.kind->boxes, {}, awayFromEyes);
    constexpr float kTooNear = 2.5f;
    Vec3 ahead = Horizontal(roomPose * part.InMetres().Center() - eyes) + pose.rotation * kForward * 2.0f;
    if (OpenAhead(eyes, glm::normalize(ahead), kTooNear) < kTooNear)
        ahead = LongestView(eyes, glm::normalize(ahead)) * glm::length(ahead);
    return AddCamera(eyes, eyes + ahead + kDownward);
}

/// The room of each spot: evenly spaced along the level's list, each moved on to the next room of a kind
/// that no spot before it shows, where there is one, since two pictures of one kind look almost the same. The
/// entrance's stop already shows the first room.
std::vector<std::size_t> SpotRooms(const Layout& layout) {
    const std::size_t count = layout.rooms.size();
    std::vector<std::size_t> rooms;
    std::set<std::string_view> shown{layout.rooms.front().kind->name};
    for (int spot = 1; spot <= kSpotsALevel; ++spot) {
        const std::size_t even = (count - 1) * spot / kSpotsALevel;
        std::size_t room = even;
        for (std::size_t step = 0; step < count; ++step)
            if (const std::size_t next = (even + step) % count;
                !shown.contains(layout.rooms[next].kind->name)) {
                room = next;
                break;
            }
        shown.insert(layout.rooms[room].kind->name);
        rooms.push_back(room);
    }
    return rooms;
}

void VisitSpot(const std::string& name, int spot) {
    const Layout& layout = GenerateLevel(name).layout;
    HangLampBeams();
    const Layout::Room& room = layout.rooms[SpotRooms(layout).at(spot - 1)];
    const auto wayIn = std::ranges::min_element(room.neighbours, {}, [&](std::optional<std::size_t> other) {
        return other.value_or(layout.rooms.size());
    });
    Camera& camera = LookInto(room, wayIn - room.neighbours.begin());
    if (spot % 2 == 0)
        AddFlashlight(camera);
}

void VisitEntrance(const std::string& name) {
    const Stance entrance = GenerateLevel(name).Tagged(Level::kEntranceTag).at(0);
    HangLampBeams();
    AddCamera(entrance * kEyes, entrance * (kEyes + kForward));
}

void MarkPoints(const Level& level, float size) {
    static constexpr std::pair<std::string_view, Color> kMarks[] = {
        {"DungeonEntrance", kWhite},
        {"ItemSpawn", Color::Hex(0x30ff50)},
        {"MineSpawn", Color::Hex(0xff3020)},
        {"AINode", Color::Hex(0x3080ff)},
        {"EnemyHideCeilling", Color::Hex(0xff40ff)}};
    MeshBuilder marks;
    for (const auto& [tag, color] : kMarks)
        for (const Stance& point : level.Tagged(tag))
            marks.AddBox({point.position - size / 2, point.position + size / 2}, color);
    if (!marks.IsEmpty())
        World().Create("Marks").Add<MeshRenderer>(marks.Build(),
                                                  std::make_shared<const Material>(Material{.unlit = true}));
}

/// Ceilings have no backs, so they do not show from above.
void LookDownOn(const Level& level) {
    constexpr float kFieldOfView = 12;
    constexpr float kMargin = 1.12f;
    constexpr float kMarksAcross = 120;
    const Bounds bounds = level.set->GetBounds();
    const Vec2 screen = Service<Display>().Size();
    const float span = kMargin * std::max(bounds.Size().z, bounds.Size().x * screen.y / screen.x);
    const float height = span / 2 / std::tan(glm::radians(kFieldOfView / 2)) + bounds.Size().y;

    Camera& camera = AddCamera(bounds.Center() + kUp * height, bounds.Center(), kFieldOfView);
    camera.Object().SetRotation(Euler(90, 0, 0));
    camera.camcorder = 0;
    camera.nearPlane = height / 2;
    camera.farPlane = 2 * height;
    World().Find<Place>()->fog = {Color::Hex(0x101828), camera.farPlane, camera.farPlane};
    MarkPoints(level, span / kMarksAcross);
}

} // namespace

std::vector<TourStop> LevelStops() {
    std::vector<TourStop> stops;
    for (const std::string& name : Flow::Names()) {
        stops.push_back(
            {fmt::format("place-{}-entrance", name), [=] { VisitEntrance(name); }, kSettlingTime});
        for (int spot = 1; spot <= kSpotsALevel; ++spot)
            stops.push_back(
                {fmt::format("place-{}-{}", name, spot), [=] { VisitSpot(name, spot); }, kSettlingTime});
    }
    return stops;
}

std::vector<TourStop> RoomStops() {
    std::vector<TourStop> stops;
    for (const std::string& name : Flow::Names()) {
        stops.push_back({fmt::format("map-{}", name), [=] { LookDownOn(GenerateLevel(name)); }});
        for (const std::string& room : Flow::RoomNames(name)) {
            stops.push_back({fmt::format("room-{}-{}", name, room),
                             [=] { LookInto(BuildAlone(name, room).layout.rooms.front(), 0); },
                             kSettlingTime});
            stops.push_back(
                {fmt::format("plan-{}-{}", name, room), [=] { LookDownOn(BuildAlone(name, room)); }});
        }
    }
    return stops;
}

} // namespace drennholt
