/*
 * Builds the tour stops that show items in use. At gives them a common set-up: begin a shift,
 * place the local character and a colleague, let the join time pass, tilt the view and then run
 * the stop's own act. The acts hand out items, hold keys or add an object. ItemStops puts the
 * fixed stops first, then one bat swing for each listed time and one stop for each kind of item.
 */
#include "engine/physics/BoxCollider.h"
#include "game/items/Inventory.h"
#include "game/player/FirstPersonController.h"
#include "game/player/hands/FlashlightSystem.h"
#include "game/player/hands/HeldItems.h"
#include "game/player/interaction/InteractionRaycaster.h"
#include "game/player/interaction/ScreenMessageInteract.h"
#include "playtest/Shift.h"
#include "playtest/Staging.h"
#include "playtest/Tour.h"

namespace drennholt {

namespace {

struct Spot {
    Vec3 feet;
    float yaw;
    float lookDown = 0;
};

constexpr Spot kFacingPortal{{0, 0, -2.6f}, 0};
constexpr Spot kAtBench{{-1.1f, 0, -1}, -58, 23};
constexpr Spot kAcrossFromBench{{0.9f, 0, -2.2f}, -58, 14};
constexpr Spot kAtWall{{1.5f, 0, -5.6f}, 180};
constexpr Spot kInTunnel{{0, 0, 8}, 0};
constexpr Spot kOutOfSight{{4, 0, -4}, 0};

void Stand(FirstPersonController& character, const Spot& spot) {
    // Only the place and the yaw are applied here. The spot's lookDown takes effect in At, for the
    // local character alone.
    character.TeleportPlayer(spot.feet, Euler(0, spot.yaw, 0));
}

void Give(std::string_view itemCode) {
    // The result is dereferenced at once, so the code has to name an item that exists.
    const Item& item = *Item::Find(itemCode);
    // The kind's least value keeps the item the same from run to run.
    Inventory::instance()->AddItem(item, item.minValue);
}

TourStop At(std::string_view name, const Spot& spot, double seconds, std::function<void(Shift&)> act) {
    // The spot and the act are stored in the closure, because the set-up runs after At has
    // returned.
    const auto setUp = [spot, act = std::move(act)] {
        Shift& shift = Shift::Begin();
        Stand(*LocalCharacter(), spot);
        // The colleague is moved aside for every stop; an act that wants them in the picture
        // places them again.
        shift.AsColleague([](FirstPersonController& colleague) { Stand(colleague, kOutOfSight); });
        RunFor(Shift::kJoinSeconds);
        LookDown(spot.lookDown);
        act(shift);
    };
    return {fmt::format("items-{}", name), setUp, seconds};
}

/// In the player's own hand, and in that of a colleague who stands half turned away.
TourStop InBothHands(const Item& item) {
    // The act keeps a reference to the item, so the item must outlive the returned stop.
    return At("held-" + item.itemCode, {kFacingPortal.feet, 0, 12}, 1.5, [&item](Shift& shift) {
        Give(item.itemCode);
        shift.AsColleague([&](FirstPersonController& colleague) {
            // This overrides kOutOfSight from the common set-up. From z -2.6 the offset of 2.1
            // puts the colleague at z -0.5, and 0.7 to the side.
            Stand(colleague, {kFacingPortal.feet + Vec3(-0.7f, 0, 2.1f), 130});
            Give(item.itemCode);
        });
    });
}

TourStop Swinging(int milliseconds) {
    // For 80 the name ends in swing-080 and the stop gets 0.08 seconds; the padding to three
    // digits keeps the names in order of time.
    return At(fmt::format("swing-{:03}", milliseconds), kFacingPortal, milliseconds / 1000.0, [](Shift&) {
        Give(kBaseballBatCode);
        // The bat has a second in the hand before the press, so the stop's milliseconds belong to
        // the swing.
        RunFor(1);
        Hold(Key::MouseLeft);
    });
}

TourStop Lighting(int upgradeLevel) {
    return At(fmt::format("flashlight-level-{}", upgradeLevel), kInTunnel, 1, [upgradeLevel](Shift&) {
        // The level is set before the flashlight is handed over and its key held, so the light
        // comes on at that level.
        LocalCharacter()->Object().Get<FlashlightSystem>()->UpgradeFlashlight(upgradeLevel);
        Give(kFlashlightCode);
        Hold(FlashlightSystem::kKey);
    });
}

void FillHotBar(Shift& /*shift*/) {
    for (const std::string_view itemCode : {"Relic", "Banana", "WalkieTalkie"})
        Give(itemCode);
}

void HoldOnSomething(Shift& /*shift*/) {
    SceneObject& thing = World().Create("Thing", kFacingPortal.feet + Vec3(0, 1.5f, 2));
    // Layer, collider and interactable are all in place before the key goes down, so the hold
    // meets a finished object.
    thing.SetLayer(kDelayInteractionLayer);
    thing.Add<BoxCollider>();
    thing.Add<ScreenMessageInteract>("Items/Switch");
    Hold(InteractionRaycaster::kKey);
}

void LightFromAfar(Shift& shift) {
    shift.AsColleague([](FirstPersonController& colleague) {
        // This is z 13, five further in than the local character, with a yaw 35 degrees off
        // straight back towards them.
        Stand(colleague, {kInTunnel.feet + Vec3(0.8f, 0, 5), 215});
        Give(kFlashlightCode);
        Hold(FlashlightSystem::kKey);
    });
}

} // namespace

std::vector<TourStop> ItemStops() {
    std::vector<TourStop> stops{
        At("hotbar-keyboard", kAtBench, 1, FillHotBar),
        At("hotbar-touch", kAtBench, 1,
           [](Shift& shift) {
               FillHotBar(shift);
               RunFor(0);
               UseTouch();
           }),
        At("hold-ring", kFacingPortal, 0.8, HoldOnSomething),
        At("scan-wave", kAcrossFromBench, 0.12, [](Shift&) { Hold(Key::G); }),
        At("scan-markers", kAcrossFromBench, 2.5, [](Shift&) { Hold(Key::G); }),
        At("against-a-wall", kAtWall, 1,
           [](Shift&) {
               Give(kBaseballBatCode);
               Hold(Key::W);
           }),
        At("flashlight-of-colleague", kInTunnel, 1.5, LightFromAfar),
        Lighting(0),
        Lighting(5),
    };
    for (const int milliseconds : {80, 160, 220, 280, 400, 750})
        stops.push_back(Swinging(milliseconds));
    for (const Item& item : Item::All())
        stops.push_back(InBothHands(item));
    return stops;
}

} // namespace drennholt
