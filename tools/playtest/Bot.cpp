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
}

void Bot::OnEnable() {
    // Off the lab's floor, in the menu say, there is no ground to survey until a player stands on some.
    if (LocalCharacter())
        Survey();
}

void Bot::OnDisable() {
    for (const Key key : {Key::W, Key::A, Key::D})
        Release(key);
    paths.reset();
}

Task<void> Bot::WalkTo(Vec3 point, float near) {
    const double start = Time().Now();
    // A long way is given the time that it takes besides.
    const double allowed = patience + std::min(WayTo(point), kLongestWay) / kWalkingSpeed;
    Vec3 lastPlace = Feet();
    double lastHeadway = start;
    int sidesteps = 0;
    while (!Stride(point, near)) {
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

float Bot::WayTo(Vec3 point) const {
    const NavPath path = paths ? paths->FindPath(Feet(), point) : NavPath{};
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

bool Bot::Stride(Vec3 goal, float near) {
    if (!paths)
        Survey();
    const Vec3 feet = Feet();
    const NavPath path = paths->FindPath(feet, goal);
    if (!path.IsValid())
        GiveUp(fmt::format("finds no way from {} to {}", Spot(feet), Spot(goal)));
    if (FlatDistance(feet, path.corners.back()) <= near)
        return true;

    const auto ahead = std::ranges::find_if(
        path.corners, [&](Vec3 corner) { return FlatDistance(feet, corner) > kCornerReach; });
    const Vec3 corner = ahead == path.corners.end() ? path.corners.back() : *ahead;
    const Vec3 now = EulerAngles(Character().playerCamera->Object().Rotation());
    const Vec3 heading = EulerAngles(LookRotation(Horizontal(corner - feet)));
    // Eyes level, so that the way ahead is what they see.
    Turn(DeltaAngle(now.y, heading.y), now.x);
    Hold(Key::W);
    return false;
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
    throw std::runtime_error(fmt::format("{} {}", name, what));
}

} // namespace drennholt
