#include "playtest/Bot.h"

#include "engine/input/Input.h"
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
#include "game/player/PlayerManager.h"
#include "game/player/PlayerMatchStatus.h"
#include "playtest/Wariness.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace drennholt {

namespace {

/// The sales door and the portal's leaves open when their machines say so: a bot plans as though they stood
/// open, and goes through once they do.
constexpr std::array kDoors{"SalesDoor", "Leaf.L", "Leaf.R"};

/// Slower than a player walks, for the corners and the sidesteps; and the longest way that it allows for.
constexpr float kWalkingSpeed = 2;
constexpr float kLongestWay = 400;
/// Without progress for this long, it steps aside.
constexpr double kStuckSeconds = 1.5;
constexpr double kSidestepSeconds = 0.5;
/// What counts as progress.
constexpr float kHeadway = 0.3f;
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

/// Half the size of the room that a bot leaves a mine.
constexpr Vec3 kMineBerth{0.6f, 1, 0.6f};

/// How tall a danger stands in the bake: above any step a player climbs.
constexpr float kDangerHeight = 3;

std::vector<Shape> GroundAndWalls() {
    const std::vector<const SceneObject*> doors = Doors();
    std::vector<Shape> shapes;
    for (const Collider* collider : World().FindAll<Collider>()) {
        const auto isDoor = [&](const SceneObject* door) { return collider->Object().IsWithin(*door); };
        if (collider->IsLive() && collider->IsScenery() && !std::ranges::any_of(doors, isDoor))
            shapes.push_back(collider->WorldShape());
    }
    // A mine lies in plain sight, and whoever steps on it and off again is blown up: a player walks round.
    for (const MineAI* mine : World().FindAll<MineAI>())
        shapes.push_back(Box{mine->Object().Position() + kUp * kMineBerth.y, kMineBerth});
    return shapes;
}

/// Each as a block that the mesh goes round.
std::vector<Shape> Blocks(const std::vector<Danger>& dangers) {
    std::vector<Shape> blocks;
    for (const Danger& danger : dangers)
        blocks.push_back(Box{danger.centre, Vec3(danger.radius, kDangerHeight, danger.radius)});
    return blocks;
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
    const std::vector<Shape> shapes = GroundAndWalls();
    const std::array entrances{Feet()};
    paths = std::make_unique<NavQuery>(NavMesh::Bake(shapes, entrances, {.agentRadius = radius}));
    SurveyDangers(shapes);
}

void Bot::SurveyDangers(std::vector<Shape> shapes) {
    // One that it stands in already it can only leave.
    std::vector<Danger> dangers = wary ? StandingDangers() : std::vector<Danger>{};
    bakedDangers = dangers.size();
    std::erase_if(dangers, [feet = Feet()](const Danger& danger) { return danger.Covers(feet); });
    if (dangers.empty()) {
        warePaths.reset();
        return;
    }
    std::ranges::move(Blocks(dangers), std::back_inserter(shapes));
    const float radius = Character().Object().Get<CharacterController>()->Radius();
    const std::array entrances{Feet()};
    warePaths = std::make_unique<NavQuery>(NavMesh::Bake(shapes, entrances, {.agentRadius = radius}));
}

void Bot::OnEnable() {
    // Off the lab's floor, in the menu say, there is no ground to survey until a player stands on some.
    if (LocalCharacter())
        Survey();
}

void Bot::OnDisable() {
    for (const Key key : {Key::W, Key::A, Key::D, FirstPersonController::kSprintKey})
        Release(key);
    paths.reset();
    warePaths.reset();
}

Task<void> Bot::WalkTo(Vec3 point, float near) {
    const double start = Time().Now();
    // A long way is given the time that it takes besides.
    double allowed = patience + std::min(WayTo(point), kLongestWay) / kWalkingSpeed;
    Vec3 lastPlace = Feet();
    double lastHeadway = start;
    int sidesteps = 0;
    for (Step step; (step = Stride(point, near)) != Step::Arrived;) {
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
        } else if (now - lastHeadway > kStuckSeconds) {
            // Somebody, or a corner, is in the way: alternately round the right and the left.
            const Key aside = sidesteps++ % 2 == 0 ? Key::D : Key::A;
            Hold(aside);
            co_await Seconds(kSidestepSeconds);
            Release(aside);
            lastHeadway = Time().Now();
        }
        co_await NextFrame();
    }
    Release(Key::W);
    Release(FirstPersonController::kSprintKey);
    // Until it has come to a stop.
    co_await Seconds(0.3);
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

Task<const ItemSlot*> Bot::PickUpNearest(std::function<bool(const ItemObject&)> wanted) {
    for (int grab = 0; grab < kGrabs;) {
        std::vector<ItemObject*> items = World().FindAll<ItemObject>();
        if (wanted)
            std::erase_if(items, [&](const ItemObject* item) { return !wanted(*item); });
        // What lies where an enemy keeps watch is left there.
        const std::vector<Danger> dangers = wary ? StandingDangers() : std::vector<Danger>{};
        std::erase_if(items,
                      [&](const ItemObject* item) { return AnyCovers(dangers, item->Object().Position()); });
        // One that lies past a mine in a narrow place, or in a room that only such a place leads to, is left
        // where it is, as a player would leave it.
        std::erase_if(items,
                      [&](const ItemObject* item) { return WayTo(item->Object().Position()) == kInfinity; });
        if (items.empty())
            co_return nullptr;
        const auto nearest = std::ranges::min_element(
            items, {}, [&](const ItemObject* item) { return WayTo(item->Object().Position()); });
        const Ref<ItemObject> item = *nearest;
        co_await WalkTo(item->Object().Position(), kReach);
        if (!item)
            continue; // Someone else was quicker, and it is gone: that was no try.

        // At its middle, since it may lie on the floor.
        co_await LookAt(AimPoint(item->Object()));
        co_await Seconds(kAimSeconds);
        Inventory& bar = *Inventory::instance();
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
    NavPath plain = paths->FindPath(Feet(), point);
    if (!warePaths || !plain.IsValid())
        return plain;
    // The way round the dangers, unless the point lies in one: then only the plain way gets there.
    NavPath careful = warePaths->FindPath(Feet(), point);
    if (careful.IsValid() && FlatDistance(careful.corners.back(), plain.corners.back()) <= kNear)
        return careful;
    return plain;
}

float Bot::WayTo(Vec3 point) const {
    const NavPath path = PathTo(point);
    if (!path.IsValid())
        return kInfinity;
    float length = 0;
    Vec3 from = Feet();
    for (const Vec3 corner : path.corners) {
        length += Distance(from, corner);
        from = corner;
    }
    // What the mesh cannot reach counts as the rest of the way there.
    return length + Distance(from, point);
}

Bot::Step Bot::Stride(Vec3 goal, float near) {
    if (!paths)
        Survey();
    else if (wary && StandingDangers().size() != bakedDangers)
        SurveyDangers(GroundAndWalls());
    const Vec3 feet = Feet();
    const NavPath path = PathTo(goal);
    if (!path.IsValid())
        GiveUp(fmt::format("finds no way from {} to {}", Spot(feet), Spot(goal)));
    if (FlatDistance(feet, path.corners.back()) <= near)
        return Step::Arrived;

    const auto ahead = std::ranges::find_if(
        path.corners, [&](Vec3 corner) { return FlatDistance(feet, corner) > kCornerReach; });
    const Vec3 corner = ahead == path.corners.end() ? path.corners.back() : *ahead;
    if (const SceneObject* smiler = wary ? StaringSmiler() : nullptr;
        smiler && Angle(Horizontal(corner - feet), Horizontal(smiler->Position() - feet)) < kAvertedAngle) {
        // The way on leads the eyes to it: it stands still, with its back to it, until it goes.
        Release(Key::W);
        Release(FirstPersonController::kSprintKey);
        TurnTo(feet - smiler->Position());
        return Step::Waiting;
    }
    // Eyes level, so that the way ahead is what they see.
    TurnTo(corner - feet);
    Hold(Key::W);
    // Whoever is chased runs.
    if (wary && Pursuer(Character()))
        Hold(FirstPersonController::kSprintKey);
    else
        Release(FirstPersonController::kSprintKey);
    return Step::Walking;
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
            fmt::format("{}, killed ({}), {}", name, std::string(status->playerDetail.Get()), what));
    throw std::runtime_error(fmt::format("{} {}", name, what));
}

} // namespace drennholt
