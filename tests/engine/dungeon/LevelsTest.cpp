#include "engine/dungeon/Level.h"
#include "engine/navigation/NavQuery.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <future>
#include <set>

// Holds every level in assets/levels to what the game needs of it.

namespace drennholt {
namespace {

constexpr int kLastSeed = 2147483646;

struct PointRule {
    std::string_view tag;
    std::size_t fewest;
    /// How far from walkable ground it may be, sideways and upwards.
    float reach;
    float highest;
};

constexpr PointRule kPointRules[] = {
    {"DungeonEntrance", 1, 0.1f, 0.4f}, {"ReturnDoor", 1, 1, 0.4f}, {"ItemSpawn", 24, 1.2f, 1.4f},
    {"MineSpawn", 10, 0.5f, 0.4f},      {"AINode", 20, 0.4f, 0.6f}, {"EnemyHideCeilling", 4, 0.3f, 6},
};

/// What is wrong with one seed's level, each in words that are the same for any seed.
class Inspection {
public:
    Inspection(const Flow& flow, int seed)
        : level(flow, seed), shapes(level.set->Shapes()), query(level.BakeNavMesh()) {
        for (const Shape& shape : shapes)
            shapeBounds.push_back(BoundsOf(shape));
        if (level.layout.shortfall > 0)
            faults.insert("the flow asks for more rooms, branches or loops than fit");
        if (level.Tagged("DungeonEntrance").size() != 1 || level.Tagged("ReturnDoor").size() != 1)
            faults.insert("there must be just one DungeonEntrance and one ReturnDoor");
        if (level.Tagged("Lamps").empty())
            faults.insert("no lit lamp has a glow and an angle of 180 or less");
        CheckOverlaps();
        CheckDoorways();
        for (const PointRule& rule : kPointRules)
            CheckPoints(rule);
        CheckRestingWalls();
    }

    std::set<std::string> faults;

private:
    void CheckOverlaps() {
        const auto& rooms = level.set->Contents().rooms;
        for (std::size_t a = 0; a < rooms.size(); ++a)
            for (std::size_t b = 0; b < a; ++b)
                if (ShareSpace(rooms[a].box, rooms[b].box))
                    Blame("a box", rooms[a].box.Center(), "overlaps another");
    }

    void CheckDoorways() {
        for (const Layout::Room& room : level.layout.rooms) {
            for (std::size_t index = 0; index < room.neighbours.size(); ++index) {
                if (!room.neighbours[index])
                    continue;
                const Stance pose = Level::PoseOf(room.DoorwayAt(index));
                if (!IsWalkable(pose * (kForward * 0.6f), 0.5f, 0.5f))
                    Blame("the doorway", pose.position, "cannot be walked to");
            }
        }
    }

    void CheckPoints(const PointRule& rule) {
        const std::vector<Stance> points = level.Tagged(rule.tag);
        if (points.size() < rule.fewest)
            faults.insert(fmt::format("there are fewer than {} of {}", rule.fewest, rule.tag));
        for (const auto& [point, rotation] : points) {
            const bool isDoor = rule.tag == "ReturnDoor";
            const Vec3 start = point + kUp * 0.03f + (isDoor ? rotation * kForward / 2.0f : Vec3(0));
            const std::optional<float> drop = Cast(start, -kUp, rule.highest);
            if (IsBuried(start))
                Blame(rule.tag, point, "is inside something solid");
            else if (!drop)
                Blame(rule.tag, point, "has nothing close under it");
            else if (!IsWalkable(start - kUp * *drop, rule.reach,
                                 rule.tag == "ItemSpawn" ? rule.highest : 0.4f))
                Blame(rule.tag, point, "cannot be walked to");
            else if (rule.tag == "EnemyHideCeilling" && (*drop < 2 || !Cast(start, kUp, 1.5f)))
                Blame(rule.tag, point, "is not just under a ceiling");
        }
    }

    /// A moth looks for one within three metres of a waypoint.
    void CheckRestingWalls() {
        const std::vector<Stance> nodes = level.Tagged("AINode");
        const std::size_t nearWall = std::ranges::count_if(nodes, [this](const Stance& node) {
            return std::ranges::any_of(std::array{kRight, -kRight, kForward, -kForward}, [&](Vec3 way) {
                return Cast(node.position + kUp * 1.5f, way, 3).has_value();
            });
        });
        if (nearWall < nodes.size() * 3 / 4)
            faults.insert("fewer than three in four of AINode have a wall within 3 m");
    }

    /// The mesh has only what can be reached from the entrance.
    bool IsWalkable(Vec3 point, float reach, float highest) const {
        return std::ranges::any_of(std::array{0.0f, highest / 2, highest}, [&](float down) {
            const auto ground = query.NearestPoint(point - kUp * down, reach + highest);
            return ground && Length(Horizontal(*ground - point)) <= reach &&
                   std::abs(point.y - ground->y) <= highest;
        });
    }

    bool IsBuried(Vec3 point) const {
        for (std::size_t index = 0; index < shapes.size(); ++index)
            if (shapeBounds[index].Contains(point) && std::holds_alternative<Box>(shapes[index]) &&
                Distance(ClosestPoint(shapes[index], point), point) < 0.001f)
                return true;
        return false;
    }

    /// How far it is to the first thing that way.
    std::optional<float> Cast(Vec3 from, Vec3 way, float length) const {
        const Bounds swept{glm::min(from, from + way * length), glm::max(from, from + way * length)};
        std::optional<float> nearest;
        for (std::size_t index = 0; index < shapes.size(); ++index)
            if (shapeBounds[index].Overlaps(swept))
                if (const auto hit = drennholt::Cast(shapes[index], from, 0, way * length))
                    nearest = std::min(nearest.value_or(length), Distance(from, hit->point));
        return nearest;
    }

    /// Names the place as the room's file does.
    void Blame(std::string_view what, Vec3 point, std::string_view problem) {
        const auto local = [point](const Layout::Room& room) {
            const Stance pose = Level::PoseOf(room);
            return glm::inverse(pose.rotation) * (point - pose.position);
        };
        const Layout::Room& room =
            *std::ranges::min_element(level.layout.rooms, {}, [&](const Layout::Room& other) {
                float least = kInfinity;
                for (const GridBox& box : other.kind->boxes)
                    least = std::min(least, box.InMetres().DistanceTo(local(other)));
                return least;
            });
        const Vec3 at = ToMetres(ToGrid(local(room)));
        // One blocked doorway cuts off all that lies behind it: only the first room at fault is of interest.
        if (problem == "cannot be walked to" && std::exchange(cutOffIn, cutOffIn ? cutOffIn : &room) &&
            cutOffIn != &room)
            return;
        faults.insert(fmt::format("rooms/{}.yaml: {} at [{}, {}, {}] {}", room.kind->name, what, at.x, at.y,
                                  at.z, problem));
    }

    Level level;
    std::vector<Shape> shapes;
    std::vector<Bounds> shapeBounds;
    NavQuery query;
    const Layout::Room* cutOffIn = nullptr;
};

/// A player's body, baked as finely as it needs to pass where it just fits.
constexpr float kBodyRadius = 0.35f;
constexpr NavMeshSettings kBody{.agentRadius = kBodyRadius, .cellSize = kBodyRadius / 3};
/// What a player keeps clear of a mine: its plate, 0.6 m across, and a little more, since stepping off it
/// sets it off. Tall enough that its top is no floor.
constexpr Vec3 kMineBerth{0.35f, 3, 0.35f};

/// What a player must still get to in a room with a mine in it.
struct Goal {
    /// Named as the room's file does.
    std::string what;
    /// Where one stands to use it.
    Vec3 point;
    /// How far from walkable ground it may be, sideways and upwards.
    float reach;
    float highest;
};

/// Ground within reach of a goal.
std::optional<Vec3> GroundNear(const NavQuery& query, const Goal& goal) {
    for (const float down : {0.0f, goal.highest / 2, goal.highest})
        if (const auto ground = query.NearestPoint(goal.point - kUp * down, goal.reach + goal.highest);
            ground && Length(Horizontal(*ground - goal.point)) <= goal.reach &&
            std::abs(goal.point.y - ground->y) <= goal.highest)
            return ground;
    return std::nullopt;
}

/// The doorways and items of the room, alone and with every doorway in use, that a mine on one of its points
/// cuts off from the rest, named as the room's file places them.
std::vector<std::string> CutOffByMines(const Flow& flow, const std::shared_ptr<const RoomKind>& kind,
                                       int seed) {
    const Layout::Room room{.kind = kind, .neighbours = Layout::Neighbours(kind->doorways.size(), 0)};
    const Level level(flow, {.rooms = {room}}, seed);
    const auto inRoom = [](Vec3 point) {
        const Vec3 at = ToMetres(ToGrid(point - Level::kOrigin));
        return fmt::format("[{}, {}, {}]", at.x, at.y, at.z);
    };

    std::vector<Goal> goals;
    for (std::size_t index = 0; index < kind->doorways.size(); ++index) {
        const Stance pose = Level::PoseOf(room.DoorwayAt(index));
        goals.push_back(
            {fmt::format("the doorway at {}", inRoom(pose.position)), pose * (kForward * 0.6f), 0.5f, 0.5f});
    }
    for (const Stance& item : level.Tagged("ItemSpawn"))
        goals.push_back({fmt::format("ItemSpawn at {}", inRoom(item.position)), item.position, 1.2f, 1.4f});

    const std::vector<Shape> shapes = level.set->Shapes();
    std::vector<Vec3> entrances;
    for (std::size_t index = 0; index < kind->doorways.size(); ++index)
        entrances.push_back(goals[index].point);
    const NavQuery withoutMines(NavMesh::Bake(shapes, entrances, kBody));
    // What cannot be reached without a mine is the other tests' concern.
    std::erase_if(goals, [&](const Goal& goal) { return !GroundNear(withoutMines, goal); });
    entrances.clear();
    for (const Goal& goal : goals)
        entrances.push_back(*GroundNear(withoutMines, goal));

    std::vector<std::string> cutOff;
    for (const Stance& mine : level.Tagged("MineSpawn")) {
        std::vector<Shape> withMine = shapes;
        const Vec3 floor = withoutMines.NearestPoint(mine.position, 1).value_or(mine.position);
        withMine.emplace_back(Box{Horizontal(mine.position) + kUp * floor.y, kMineBerth});
        const NavQuery query(NavMesh::Bake(withMine, entrances, kBody));
        std::optional<Vec3> first;
        for (const Goal& goal : goals) {
            const auto ground = GroundNear(query, goal);
            if (ground && !first)
                first = ground;
            else if (!ground || !query.FindPath(*first, *ground).IsComplete())
                cutOff.push_back(fmt::format("rooms/{}.yaml: a mine at {} cuts off {}", kind->name,
                                             inRoom(mine.position), goal.what));
        }
    }
    return cutOff;
}

class Levels : public testing::TestWithParam<std::string> {
protected:
    void Inspect(int seedCount) const {
        constexpr int kThreads = 3;
        const auto flow = Flow::Load(GetParam());
        const auto inspectShare = [&](int thread) {
            std::map<std::string, int> found;
            for (int index = thread; index < seedCount; index += kThreads) {
                const int seed = index % 2 == 0 ? index / 2 : kLastSeed - index / 2;
                for (const std::string& fault : Inspection(*flow, seed).faults)
                    found.emplace(fault, seed);
            }
            return found;
        };
        std::vector<std::future<std::map<std::string, int>>> shares;
        for (int thread = 0; thread < kThreads; ++thread)
            shares.push_back(std::async(std::launch::async, inspectShare, thread));
        std::map<std::string, int> faults;
        for (auto& share : shares)
            faults.merge(share.get());
        for (const auto& [fault, seed] : faults)
            ADD_FAILURE() << fmt::format("assets/levels/{}: {} (seed {})", GetParam(), fault, seed);
    }
};

using LevelsSlow = Levels;

TEST_P(Levels, HaveEightKindsOfRoomAndUseThemAll) {
    const auto flow = Flow::Load(GetParam());
    EXPECT_TRUE(Atmosphere::Load(GetParam()).ambience);
    EXPECT_GE(flow->rooms.size(), 8u);
    auto unused = flow->rooms;
    for (int seed = 0; seed < 20; ++seed)
        for (const Layout::Room& room : Layout::Generate(*flow, seed).rooms)
            unused.erase(room.kind->name);
    for (const auto& [name, room] : unused)
        ADD_FAILURE() << "rooms/" << name << ".yaml is never used";
}

TEST_P(Levels, CanBeWalked) {
    Inspect(6);
}

/// Nobody should have to step on a mine to get on, whichever of its points it has.
TEST_P(Levels, LeaveAWayPastEveryMine) {
    // A few draws of the props that come by chance.
    constexpr int kSeeds = 4;
    const auto flow = Flow::Load(GetParam());
    std::set<std::string> faults;
    for (const auto& [name, room] : flow->rooms)
        for (int seed = 0; seed < kSeeds; ++seed)
            std::ranges::move(CutOffByMines(*flow, room, seed), std::inserter(faults, faults.end()));
    for (const std::string& fault : faults)
        ADD_FAILURE() << fmt::format("assets/levels/{}/{}", GetParam(), fault);
}

TEST_P(LevelsSlow, CanBeWalkedWhateverTheSeed) {
    Inspect(300);
}

std::string NameOf(const testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    std::ranges::replace(name, '-', '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(, Levels, testing::ValuesIn(Flow::Names()), NameOf);
INSTANTIATE_TEST_SUITE_P(, LevelsSlow, testing::ValuesIn(Flow::Names()), NameOf);

} // namespace
} // namespace drennholt
