#include "playtest/Bot.h"

#include "engine/input/Input.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "game/enemies/MineAI.h"
#include "game/items/Inventory.h"
#include "game/items/ItemObject.h"
#include "game/player/FirstPersonController.h"
#include "game/player/PlayerEvents.h"
#include "game/player/PlayerManager.h"
#include "game/player/PlayerMatchStatus.h"
#include "game/player/interaction/InteractionRaycaster.h"
#include "game/run/RoundEvents.h"
#include "playtest/Errands.h"
#include "playtest/Wariness.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace drennholt {

namespace {

/// The sales door and the portal's leaves open when their machines say so: a bot plans as though they stood
/// open, and goes through once they do.
constexpr std::array kDoors{"SalesDoor", "Leaf.L", "Leaf.R"};

/// Slower than a player walks, for the corners and the sidesteps; and the longest way that it allows for.
constexpr float kWalkingSpeed = 2;
constexpr float kLongestWay = 400;
/// How long a smiler stares before it goes, and chases at the longest.
constexpr double kLongestStare = 15;
constexpr double kLongestChase = 28;
/// Without progress for this long, it steps aside.
constexpr double kStuckSeconds = 1.5;
constexpr double kSidestepSeconds = 0.5;
/// What counts as progress.
constexpr float kHeadway = 0.3f;
/// An enemy's body this near, when it makes no headway, stands in its way: it backs off for this long, and
/// looks for a way round the body, which the mesh does not know of, for as long again as this.
constexpr float kInTheWay = 1.5f;
constexpr double kBackOffSeconds = 0.8;
constexpr double kRoundBodySeconds = 15;
/// Room enough round an enemy's body, beyond the player's own.
constexpr float kBodyBerth = 0.5f;
/// A smiler further than this from the way ahead stays out of the eyes' sight, which reaches 60 degrees
/// to either side.
constexpr float kAvertedAngle = 80;
/// Corners nearer than this are passed.
constexpr float kCornerReach = 0.25f;
/// The interaction ray looks a few times a second.
constexpr double kAimSeconds = 0.4;
constexpr double kHandOverSeconds = 5;
constexpr int kGrabs = 6;
/// Where it stands to take an item: near, but not so near that one on the floor lies below where the eyes
/// can turn.
constexpr float kReach = 0.9f;
/// Nearer than this it stands over the item, and steps back for this long.
constexpr float kOverIt = 0.5f;
constexpr double kStepBackSeconds = 0.25;
/// An item that has moved less than this lies where it lay.
constexpr float kSameSpot = 0.1f;

std::string Spot(Vec3 point) {
    return fmt::format("({:.1f}, {:.1f}, {:.1f})", point.x, point.y, point.z);
}

float FlatDistance(Vec3 from, Vec3 to) {
    return Length(Horizontal(to - from));
}

std::vector<const SceneObject*> Doors() {
    std::vector<const SceneObject*> doors;
    for (const SceneObject* root : World().Roots())
        for (const char* name : kDoors)
            if (const SceneObject* door = root->FindChild(name))
                doors.push_back(door);
    return doors;
}

/// How far it looks for a place to run to from what chases it, in which directions from straight away from
/// it, and how near to that place the mesh must come.
constexpr float kRefugeReach = 20;
constexpr std::array kRefugeTurns{0.0f, 30.0f, -30.0f, 60.0f, -60.0f, 90.0f, -90.0f, 135.0f, -135.0f};
constexpr float kRefugeSlack = 5;
/// A first leg within this of straight at the pursuer runs into its arms.
constexpr float kTowardsAngle = 60;
/// It looks again for where to run this often, and once it has got there.
constexpr double kRefugeSeconds = 1;
constexpr float kRefugeReached = 1.5f;
/// Where it looks for a way out past something that stands at its elbow: on a grid of this step, in a ring
/// this wide beyond the distance asked for; and how finely it follows each way there.
constexpr float kWayOutStep = 1;
constexpr float kWayOutRing = 4;
constexpr float kWayOutAlong = 0.25f;

/// Half the size of the room that a bot leaves a mine, whose plate is 0.6 m across: a little beyond the
/// plate, so that one in the middle of a corridor 2.4 m wide, or just before a doorway, leaves the way past
/// it.
constexpr Vec3 kMineBerth{0.35f, 1, 0.35f};
/// The mesh keeps a whole number of cells clear of every wall and block: cells of a third of the body's
/// radius keep it as clear as the body needs. On the mesh's usual cells it would keep 0.45 m for a body of
/// 0.35 m, and close the 0.9 m that a mine in a corridor leaves to either side.
constexpr int kCellsToTheBody = 3;
/// Yet a mine in such a corridor closes the way on those cells more often than not, since the mesh rounds the
/// berth and the wall outwards to whole cells. Cells of a fifth of the radius always leave it: the 0.85 m
/// between the berth and the wall holds at least eleven whole cells, five to keep the body clear of either
/// side and one to walk on.
constexpr int kFineCellsToTheBody = 5;
/// Within this of a mine it keeps to its way closely: it passes a corner only at the corner itself, since
/// cutting one could take it over the plate, and it neither runs nor steps aside.
constexpr float kMineCare = 2;
constexpr float kCornerReachByMine = 0.05f;

/// Further than this from the nearest place that the mesh reaches, a thing cannot be reached: a thing that
/// lies against a wall, or on a shelf, is nearer.
constexpr float kOutOfReach = 1.5f;
/// Further than this from the mesh, the feet are not on it: a way on it starts across whatever lies between,
/// such as the mine that it has just gone by.
constexpr float kOffTheMesh = 0.3f;

/// How tall a danger stands in the bake: above any step a player climbs.
constexpr float kDangerHeight = 3;

std::vector<Vec3> Mines() {
    std::vector<Vec3> mines;
    for (const MineAI* mine : World().FindAll<MineAI>())
        mines.push_back(mine->Object().Position());
    return mines;
}

/// With the mines that it walks round.
std::vector<Shape> GroundAndWalls(const std::vector<Vec3>& mines) {
    const std::vector<const SceneObject*> doors = Doors();
    std::vector<Shape> shapes;
    for (const Collider* collider : World().FindAll<Collider>()) {
        const auto isDoor = [&](const SceneObject* door) { return collider->Object().IsWithin(*door); };
        // A body that walks by an agent, an enemy's, is where it stands only for now: baked as a wall, one
        // in a doorway would cut the level in two for as long as the bake lasts. Wariness keeps clear of it.
        const bool walks = collider->Object().GetInParents<NavAgent>() != nullptr;
        if (collider->IsLive() && collider->IsScenery() && !walks && !std::ranges::any_of(doors, isDoor))
            shapes.push_back(collider->WorldShape());
    }
    // A mine lies in plain sight, and whoever steps on it and off again is blown up: a player walks round.
    for (const Vec3 mine : mines)
        shapes.push_back(Box{mine + kUp * kMineBerth.y, kMineBerth});
    return shapes;
}

NavMeshSettings BakeSettings(float bodyRadius, int cellsToTheBody = kCellsToTheBody) {
    return {.agentRadius = bodyRadius, .cellSize = bodyRadius / static_cast<float>(cellsToTheBody)};
}

/// How far from the feet the way starts; infinite without one.
float StartOff(const NavPath& path, Vec3 feet) {
    return path.IsValid() ? FlatDistance(path.corners.front(), feet) : kInfinity;
}

/// Whether the way goes from the feet to within reach of the point.
bool Reaches(const NavPath& path, Vec3 feet, Vec3 point) {
    return StartOff(path, feet) <= kOffTheMesh && FlatDistance(path.corners.back(), point) <= kOutOfReach;
}

/// Each as a block that the mesh goes round, standing on the floor below it: a hider's patch is known by the
/// hider on the ceiling above.
std::vector<Shape> Blocks(const std::vector<Danger>& dangers, const NavQuery& ground) {
    std::vector<Shape> blocks;
    for (const Danger& danger : dangers) {
        const Vec3 floor = ground.NearestPoint(danger.centre, kDangerHeight).value_or(danger.centre);
        blocks.push_back(Box{Horizontal(danger.centre) + kUp * floor.y,
                             Vec3(danger.radius, kDangerHeight, danger.radius)});
    }
    return blocks;
}

/// Nearer than this to the edge of a block, beyond the body's width, counts as beside it.
constexpr float kBesideBlock = 0.3f;

/// A danger that has moved less than this, such as a hider shifting on the ceiling, needs no new bake.
constexpr float kDangerShift = 0.5f;

bool SameDangers(const std::vector<Danger>& a, const std::vector<Danger>& b) {
    return std::ranges::equal(a, b, [](const Danger& one, const Danger& other) {
        return one.radius == other.radius && FlatDistance(one.centre, other.centre) < kDangerShift;
    });
}

/// The middle of what can be hit of it: its collider's, or else its origin.
Vec3 AimPoint(const SceneObject& object) {
    const auto* collider = object.GetInChildren<Collider>();
    return collider ? collider->WorldBounds().Center() : object.Position();
}

} // namespace

FirstPersonController& Bot::Character() const {
    FirstPersonController* character = LocalCharacter();
    if (!character)
        GiveUp("has no player");
    return *character;
}

Vec3 Bot::Feet() const {
    return Character().Object().Position();
}

void Bot::Survey() {
    const float radius = Character().Object().Get<CharacterController>()->Radius();
    bakedMines = Mines();
    const std::vector<Shape> shapes = GroundAndWalls(bakedMines);
    surveyedFrom = Feet();
    const std::array entrances{surveyedFrom};
    paths = std::make_unique<NavQuery>(NavMesh::Bake(shapes, entrances, BakeSettings(radius)));
    outOfReach.clear();
    finePaths.reset();
    fineBaked = false;
    SurveyDangers(shapes);
}

const NavQuery* Bot::FinePaths() const {
    if (!std::exchange(fineBaked, true) && !bakedMines.empty()) {
        const float radius = Character().Object().Get<CharacterController>()->Radius();
        const std::array entrances{surveyedFrom};
        finePaths = std::make_unique<NavQuery>(
            NavMesh::Bake(GroundAndWalls(bakedMines), entrances, BakeSettings(radius, kFineCellsToTheBody)));
    }
    return finePaths.get();
}

bool Bot::NearMine() const {
    return std::ranges::any_of(bakedMines,
                               [feet = Feet()](Vec3 mine) { return FlatDistance(feet, mine) <= kMineCare; });
}

void Bot::KeepSurveyed() {
    // A mine laid since is not walked round until the next survey: the one that it is sent to step on, say.
    const std::vector<Vec3> mines = Mines();
    const bool mineGone = std::ranges::any_of(
        bakedMines, [&](Vec3 baked) { return std::ranges::find(mines, baked) == mines.end(); });
    if (!paths || mineGone)
        Survey();
    else if (!SameDangers(DangersToBake(), bakedDangers))
        SurveyDangers(GroundAndWalls(bakedMines));
}

void Bot::SurveyDangers(std::vector<Shape> shapes) {
    bakedDangers = DangersToBake();
    if (bakedDangers.empty()) {
        warePaths.reset();
        return;
    }
    std::ranges::move(Blocks(bakedDangers, *paths), std::back_inserter(shapes));
    const float radius = Character().Object().Get<CharacterController>()->Radius();
    const std::array entrances{Feet()};
    warePaths = std::make_unique<NavQuery>(NavMesh::Bake(shapes, entrances, BakeSettings(radius)));
}

std::vector<Danger> Bot::DangersToBake() const {
    std::vector<Danger> dangers = wary ? StandingDangers() : std::vector<Danger>{};
    if (Time().Now() < roundBodyUntil)
        dangers.push_back(bodyInTheWay);
    // The mesh keeps the player's body clear of each block, and ground that the feet do not stand on is left
    // out of the bake altogether: so one that it stands beside counts as one that it stands in.
    const float body = Character().Object().Get<CharacterController>()->Radius() + kBesideBlock;
    std::erase_if(dangers, [feet = Feet(), body](const Danger& danger) {
        return Danger{danger.centre, danger.radius + body}.Covers(feet);
    });
    return dangers;
}

void Bot::OnCreate() {
    Service<PlayerEvents>().died.Connect(this, [this] {
        if (const FirstPersonController* character = LocalCharacter(); character && causeOfDeath.empty())
            causeOfDeath = character->matchStatus->playerDetail.Get();
    });
    // The reset brings the dead back, and a later death has a cause of its own.
    Service<RoundEvents>().roundReset.Connect(this, [this] { causeOfDeath.clear(); });
}

void Bot::OnEnable() {
    // Off the lab's floor, in the menu say, there is no ground to survey until a player stands on some.
    if (LocalCharacter())
        Survey();
}

void Bot::OnDisable() {
    LetGo();
    paths.reset();
    warePaths.reset();
}

Task<void> Bot::WalkTo(Vec3 point, float near, std::function<bool()> until, bool hurried) {
    const double start = Time().Now();
    // A long way is given the time that it takes besides.
    double allowed = patience + std::min(WayTo(point), kLongestWay) / kWalkingSpeed;
    Vec3 lastPlace = Feet();
    double lastHeadway = start;
    int sidesteps = 0;
    for (Step step; (!until || !until()) && (step = Stride(point, near, hurried)) != Step::Arrived;) {
        // Nor is time spent running from something.
        if (step == Step::Fleeing)
            allowed += Time().Delta();
        if (step == Step::Waiting) {
            // Time spent waiting for it to go is no time lost on the way.
            allowed += Time().Delta();
            lastHeadway = Time().Now();
            co_await NextFrame();
            continue;
        }
        const double now = Time().Now();
        if (now - start > allowed) {
            Release(Key::W);
            GiveUp(fmt::format("cannot get from {} to {}", Spot(Feet()), Spot(point)));
        }
        if (Distance(Feet(), lastPlace) > kHeadway) {
            lastPlace = Feet();
            lastHeadway = now;
        } else if (const SceneObject* body = BodyInTheWay();
                   now - lastHeadway > kStuckSeconds && body && now >= roundBodyUntil) {
            // An enemy that has come to stand at its elbow, as a partygoer does, where the way goes by: back
            // off from it, and go round it by another way, where there is one.
            bodyInTheWay = Danger{body->Position(), kBodyBerth};
            Release(Key::W);
            Hold(Key::S);
            co_await Seconds(kBackOffSeconds);
            Release(Key::S);
            roundBodyUntil = Time().Now() + kRoundBodySeconds;
            lastHeadway = Time().Now();
        } else if (now - lastHeadway > kStuckSeconds) {
            // Somebody, or a corner, is in the way: alternately round the right and the left; or, beside a
            // mine, back the way it came.
            const Key aside = NearMine() ? Key::S : sidesteps++ % 2 == 0 ? Key::D : Key::A;
            Hold(aside);
            co_await Seconds(kSidestepSeconds);
            Release(aside);
            lastHeadway = Time().Now();
        }
        co_await NextFrame();
    }
    Release(Key::W);
    Release(Key::S);
    Release(FirstPersonController::kSprintKey);
    // Until it has come to a stop.
    co_await Seconds(0.3);
}

const ItemObject* Bot::AimedItem() const {
    const auto* ray = Character().Object().GetInChildren<InteractionRaycaster>();
    const SceneObject* target = ray ? ray->CurrentInteractable() : nullptr;
    return target ? target->GetInParents<ItemObject>() : nullptr;
}

const SceneObject* Bot::BodyInTheWay() const {
    const SceneObject* nearest = nullptr;
    float nearestDistance = kInTheWay;
    for (const NavAgent* agent : World().FindAll<NavAgent>())
        if (const float distance = FlatDistance(Feet(), agent->Object().Position());
            distance < nearestDistance) {
            nearest = &agent->Object();
            nearestDistance = distance;
        }
    return nearest;
}

Task<void> Bot::WalkTo(std::string tagOrName, float near) {
    const SceneObject* target = Find(tagOrName);
    if (!target)
        GiveUp(fmt::format("finds no \"{}\"", tagOrName));
    co_await WalkTo(target->Position(), near);
}

Task<void> Bot::LookAt(Vec3 point) {
    // From the body's axis, about which the eyes swing.
    const Vec3 eyes = Character().playerCamera->Object().Position();
    const Vec3 axis = Horizontal(Feet()) + kUp * eyes.y;
    const Vec3 seen = axis + Normalized(Horizontal(point - axis)) * Distance(axis, eyes);
    const Vec3 now = EulerAngles(Character().playerCamera->Object().Rotation());
    const Vec3 wanted = EulerAngles(LookRotation(point - seen));
    Turn(DeltaAngle(now.y, wanted.y), now.x - wanted.x);
    co_await NextFrame();
}

Task<void> Bot::LookAt(std::string tagOrName) {
    const SceneObject* target = Find(tagOrName);
    if (!target)
        GiveUp(fmt::format("finds no \"{}\"", tagOrName));
    co_await LookAt(target->Position());
}

Task<void> Bot::Press(Key key) {
    Hold(key);
    co_await NextFrame();
    Release(key);
    co_await NextFrame();
}

void Bot::Hold(Key key) const {
    Controls().Feed(KeyEvent{key, true});
}

void Bot::Release(Key key) const {
    Controls().Feed(KeyEvent{key, false});
}

void Bot::LetGo() const {
    for (const Key key : {Key::W, Key::A, Key::S, Key::D, FirstPersonController::kSprintKey})
        Release(key);
}

Task<const ItemSlot*> Bot::PickUpNearest(std::function<bool(const ItemObject&)> wanted,
                                         std::function<bool()> until) {
    Inventory& bar = *Inventory::instance();
    const int heldBefore = bar.CountOccupiedSlots();
    for (int grab = 0; grab < kGrabs;) {
        // Over a slow line a hand-over may come after the bot has stopped waiting for it: that was a pick-up
        // all the same. And a full hot bar takes nothing more, however often it is tried.
        if (bar.CountOccupiedSlots() > heldBefore)
            co_return bar.GetCurrentlySelectedSlot();
        if (bar.IsFull())
            co_return nullptr;
        KeepSurveyed();
        // What lies where an enemy keeps watch is left there, and so is what it has no way to but over a
        // patch of danger, or none at all, behind a mine that fills a doorway, say.
        const std::vector<Danger> dangers = wary ? StandingDangers() : std::vector<Danger>{};
        ItemObject* nearest = nullptr;
        float nearestWay = kInfinity;
        for (ItemObject* item : World().FindAll<ItemObject>()) {
            if ((wanted && !wanted(*item)) || AnyCovers(dangers, item->Object().Position()) ||
                std::ranges::any_of(outOfReach, [&](Vec3 spot) {
                    return Distance(spot, item->Object().Position()) < kSameSpot;
                }))
                continue;
            if (const float way = WayRoundTo(item->Object().Position()); way < nearestWay) {
                nearest = item;
                nearestWay = way;
            }
        }
        if (!nearest)
            co_return nullptr;
        const Ref<ItemObject> item = *nearest;
        co_await WalkTo(item->Object().Position(), kReach, until);
        if (until && until())
            co_return nullptr;
        if (!item)
            continue; // Someone else was quicker, and it is gone: that was no try.

        // Standing over it, as after a run from something, the eyes cannot turn down to it: a step back.
        if (FlatDistance(Feet(), item->Object().Position()) < kOverIt) {
            co_await LookAt(item->Object().Position());
            Hold(Key::S);
            co_await Seconds(kStepBackSeconds);
            Release(Key::S);
            co_await Seconds(0.3);
            if (!item)
                continue; // Taken while it stepped back.
        }
        // At its middle, since it may lie on the floor.
        co_await LookAt(AimPoint(item->Object()));
        co_await Seconds(kAimSeconds);
        if (!item)
            continue;
        // Where the mesh ends short of it, at a shelf's edge say, the hand does not reach it from there: it
        // is left for another, and the next nearest tried. In a heap, the ray may rest on another in front of
        // it instead, which does as well, if that one is wanted too.
        if (const ItemObject* aimed = AimedItem(); !aimed || (wanted && !wanted(*aimed))) {
            outOfReach.push_back(item->Object().Position());
            continue;
        }
        const int held = bar.CountOccupiedSlots();
        co_await Press(Key::E);
        const double pressed = Time().Now();
        co_await Until(
            [&] { return bar.CountOccupiedSlots() > held || Time().Now() - pressed > kHandOverSeconds; });
        if (bar.CountOccupiedSlots() > held)
            co_return bar.GetCurrentlySelectedSlot();
        grab += item ? 1 : 0;
    }
    GiveUp(fmt::format("could not pick anything up in {} tries", kGrabs));
}

Task<void> Bot::Tap(std::string nameOrText) {
    const auto matches = [&](const SceneObject& object) {
        const Label* label = object.Get<Label>();
        return object.name == nameOrText || (label && label->Text() == nameOrText);
    };
    std::optional<Rect> bounds;
    for (const Component* widget : World().FindAll<Graphic>())
        if (!bounds && matches(widget->Object()))
            bounds = ScreenBounds(widget->Object());
    if (!bounds)
        GiveUp(fmt::format("sees no widget \"{}\"", nameOrText));
    for (const PointerPhase phase : {PointerPhase::Down, PointerPhase::Up}) {
        Controls().Feed(PointerEvent{0, phase, bounds->Center()});
        co_await NextFrame();
    }
}

NavPath Bot::PathTo(Vec3 point) const {
    if (!paths)
        return {};
    const Vec3 feet = Feet();
    NavPath plain = paths->FindPath(feet, point);
    // Past a mine in a corridor, say, where the coarse mesh is cut in two: the way along the fine one, from
    // either side of it. That one knows no dangers but the mines.
    if (!Reaches(plain, feet, point))
        if (const NavQuery* fine = FinePaths()) {
            NavPath finer = fine->FindPath(feet, point);
            if (Reaches(finer, feet, point) || StartOff(finer, feet) < StartOff(plain, feet))
                return finer;
        }
    if (!warePaths || !plain.IsValid())
        return plain;
    // The way round the dangers, unless the point lies in one, or beyond one that fills a doorway: then only
    // the plain way gets there.
    NavPath careful = warePaths->FindPath(feet, point);
    if (careful.IsValid() && FlatDistance(careful.corners.back(), plain.corners.back()) <= kNear)
        return careful;
    return plain;
}

namespace {

/// A danger no wider than this is a patch of floor rather than a stretch of the level; it is crossed, when
/// it must be, at a run from this far off.
constexpr float kLargestPatch = 3;
constexpr float kPatchRunUp = 2;

/// Whether the way from `from` along the corners passes over the danger.
bool Crosses(const std::vector<Vec3>& corners, Vec3 from, const Danger& danger) {
    for (const Vec3 corner : corners) {
        const Vec3 leg = Horizontal(corner - from);
        const float along =
            LengthSquared(leg) > 0
                ? std::clamp(glm::dot(Horizontal(danger.centre - from), leg) / LengthSquared(leg), 0.0f, 1.0f)
                : 0.0f;
        if (danger.Covers(from + leg * along))
            return true;
        from = corner;
    }
    return false;
}

/// Along the path, and on in a straight line from where it ends; infinite without one.
float LengthOf(const NavPath& path, Vec3 from, Vec3 to) {
    if (!path.IsValid())
        return kInfinity;
    float length = 0;
    for (const Vec3 corner : path.corners) {
        length += Distance(from, corner);
        from = corner;
    }
    // What the mesh cannot reach counts as the rest of the way there.
    return length + Distance(from, to);
}

} // namespace

float Bot::WayTo(Vec3 point) const {
    return LengthOf(PathTo(point), Feet(), point);
}

bool Bot::NearPatch(Vec3 point) const {
    if (!wary)
        return false;
    return std::ranges::any_of(StandingDangers(), [&](const Danger& danger) {
        return danger.radius <= kLargestPatch &&
               Danger{danger.centre, danger.radius + kPatchRunUp}.Covers(point);
    });
}

float Bot::WayRoundTo(Vec3 point) const {
    const NavPath path = PathTo(point);
    // Where the way ends this far from the point, a wall stands between, or a mine that fills the doorway.
    if (!path.IsValid() || FlatDistance(path.corners.back(), point) > kOutOfReach)
        return kInfinity;
    // A hound's territory may be crossed where there is no way round, quickly and away from its home; a
    // patch that fills a doorway, the goo or the floor under a hider, may not.
    std::vector<Danger> patches = StandingDangers();
    std::erase_if(patches, [&](const Danger& danger) {
        return danger.radius > kLargestPatch || danger.Covers(Feet()) ||
               !Crosses(path.corners, Feet(), danger);
    });
    return patches.empty() ? LengthOf(path, Feet(), point) : kInfinity;
}

Bot::Step Bot::Stride(Vec3 goal, float near, bool hurried) {
    KeepSurveyed();
    const Vec3 feet = Feet();
    const SceneObject* pursuer = wary ? Pursuer(Character()) : nullptr;
    // A flight leads off the way, and as far again back to it: once the clock would leave too little for
    // that and the rest of the way, it runs on along the way instead.
    const auto fleeTime = [&] {
        return !hurried && RunClockLeft() > 2 * kLongestChase + WayTo(goal) / kWalkingSpeed;
    };
    if (!pursuer || !fleeTime())
        refuge.reset();
    else if (!refuge || Time().Now() >= refugeUntil || FlatDistance(feet, *refuge) <= kRefugeReached) {
        refuge = Refuge(*pursuer);
        refugeUntil = Time().Now() + kRefugeSeconds;
    }
    const bool fleeing = refuge.has_value();
    const NavPath path = PathTo(fleeing ? *refuge : goal);
    if (!path.IsValid())
        GiveUp(fmt::format("finds no way from {} to {}", Spot(feet), Spot(goal)));
    if (!fleeing && FlatDistance(feet, path.corners.back()) <= near)
        return Step::Arrived;

    const bool byMine = NearMine();
    const float reach = byMine ? kCornerReachByMine : kCornerReach;
    const auto ahead =
        std::ranges::find_if(path.corners, [&](Vec3 corner) { return FlatDistance(feet, corner) > reach; });
    const Vec3 corner = ahead == path.corners.end() ? path.corners.back() : *ahead;
    if (const SceneObject* smiler = wary ? StaringSmiler(Character()) : nullptr;
        smiler && Angle(Horizontal(corner - feet), Horizontal(smiler->Position() - feet)) < kAvertedAngle) {
        Release(Key::W);
        Release(FirstPersonController::kSprintKey);
        // A stare may come again and again on a long way: in a hurry, or once waiting one out would leave too
        // little of the run clock for the rest of the way, it walks on backwards, its eyes back along the
        // way.
        if (hurried || RunClockLeft() <= kLongestStare + WayTo(goal) / kWalkingSpeed) {
            TurnTo(feet - corner);
            Hold(Key::S);
            return fleeing ? Step::Fleeing : Step::Walking;
        }
        // The way on leads the eyes to it: it stands still, with its back to it, until it goes.
        Release(Key::S);
        TurnTo(feet - smiler->Position());
        return Step::Waiting;
    }
    // Eyes level, so that the way ahead is what they see.
    TurnTo(corner - feet);
    Release(Key::S);
    Hold(Key::W);
    // Whoever is chased runs, and so does whoever has to cross a patch of danger.
    if ((pursuer || NearPatch(feet)) && !byMine)
        Hold(FirstPersonController::kSprintKey);
    else
        Release(FirstPersonController::kSprintKey);
    return fleeing ? Step::Fleeing : Step::Walking;
}

std::optional<Vec3> Bot::Refuge(const SceneObject& pursuer) const {
    const Vec3 feet = Feet();
    const Vec3 away = Horizontal(feet - FleeFrom(pursuer));
    const Vec3 straightAway = LengthSquared(away) > 0 ? Normalized(away) : kForward;
    std::optional<Vec3> best;
    float bestDistance = 0;
    for (const float turn : kRefugeTurns) {
        const Vec3 way = AngleAxis(turn, kUp) * straightAway;
        const std::optional<Vec3> place = paths->NearestPoint(feet + way * kRefugeReach, kRefugeSlack);
        if (!place)
            continue;
        const NavPath path = PathTo(*place);
        if (!path.IsValid())
            continue;
        // A way whose first leg runs at it, or whose end is no farther from it, is no way out.
        const auto first = std::ranges::find_if(
            path.corners, [&](Vec3 corner) { return FlatDistance(feet, corner) > kCornerReach; });
        const Vec3 leg = first == path.corners.end() ? path.corners.back() : *first;
        if (Angle(Horizontal(leg - feet), Horizontal(pursuer.Position() - feet)) < kTowardsAngle)
            continue;
        const float distance = FlatDistance(path.corners.back(), FleeFrom(pursuer));
        if (distance > bestDistance && distance > FlatDistance(feet, FleeFrom(pursuer))) {
            best = path.corners.back();
            bestDistance = distance;
        }
    }
    return best;
}

std::optional<Vec3> Bot::WayOut(Vec3 from, float beyond) const {
    const Vec3 feet = Feet();
    const float keep = FlatDistance(feet, from);
    const auto keepsOff = [&](const NavPath& path) {
        for (std::size_t corner = 1; corner < path.corners.size(); ++corner) {
            const Vec3 start = path.corners[corner - 1];
            const Vec3 leg = path.corners[corner] - start;
            const float length = Length(leg);
            for (float along = 0; along < length; along += kWayOutAlong)
                if (const Vec3 point = start + leg * (along / length);
                    FlatDistance(point, feet) > kCornerReach && FlatDistance(point, from) < keep)
                    return false;
        }
        return true;
    };
    std::optional<Vec3> best;
    float bestWay = kInfinity;
    const float outer = beyond + kWayOutRing;
    for (float x = -outer; x <= outer; x += kWayOutStep)
        for (float z = -outer; z <= outer; z += kWayOutStep) {
            const float off = std::hypot(x, z);
            if (off <= beyond || off > outer)
                continue;
            const std::optional<Vec3> place = paths->NearestPoint(from + Vec3{x, 0, z}, kWayOutStep);
            if (!place || FlatDistance(*place, from) <= beyond)
                continue;
            const NavPath path = PathTo(*place);
            if (!Reaches(path, feet, *place) || !keepsOff(path))
                continue;
            if (const float way = LengthOf(path, feet, *place); way < bestWay) {
                best = *place;
                bestWay = way;
            }
        }
    return best;
}

void Bot::TurnTo(Vec3 way) const {
    if (LengthSquared(Horizontal(way)) <= 0)
        return;
    const Vec3 now = EulerAngles(Character().playerCamera->Object().Rotation());
    const Vec3 heading = EulerAngles(LookRotation(Horizontal(way)));
    Turn(DeltaAngle(now.y, heading.y), now.x);
}

void Bot::Turn(float right, float up) const {
    const Vec2 counts = Vec2(right, -up) / (Character().look.Sensitivity() * Input::kLookPerCount);
    Controls().Feed(MouseEvent{{}, counts});
}

SceneObject* Bot::Find(std::string_view tagOrName) const {
    if (SceneObject* tagged = World().FindTagged(tagOrName))
        return tagged;
    for (SceneObject* root : World().Roots())
        if (SceneObject* named = root->name == tagOrName ? root : root->FindChild(tagOrName))
            return named;
    return nullptr;
}

void Bot::GiveUp(std::string_view what) const {
    // A bot that died of something walks on to nowhere: that is the news.
    const FirstPersonController* character = LocalCharacter();
    const PlayerMatchStatus* status = character ? character->matchStatus.Get() : nullptr;
    if (status && (status->playerDead || status->inbetweenDeath))
        throw std::runtime_error(
            fmt::format("{}, killed ({}), {}", name,
                        causeOfDeath.empty() ? std::string(status->playerDetail.Get()) : causeOfDeath, what));
    throw std::runtime_error(fmt::format("{} {}", name, what));
}

} // namespace drennholt
