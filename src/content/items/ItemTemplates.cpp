#include "content/items/ItemTemplates.h"

#include "content/ui/Hud.h"
#include "engine/model/Model.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/CanvasGroup.h"
#include "game/items/DroppedItemPhysics.h"
#include "game/items/ItemLocationManager.h"
#include "game/items/ItemObject.h"
#include "game/player/Layers.h"
#include "game/player/Tags.h"
#include "game/player/interaction/ScreenMessageInteract.h"
#include "game/run/SalesArea.h"
#include "net/session/NetworkTemplates.h"
#include "net/session/NetworkTransform.h"
#include "platform/localisation/Localisation.h"

namespace drennholt {

namespace {

/// What the eyes have to hit is this much larger than the item, so that a thumb can aim at a banana.
constexpr float kAimMargin = 0.16f;
/// Models have their origins on the ground.
constexpr float kRestingHeight = 0.003f;

void WireBody(SceneObject& object, const Item& item) {
    const Bounds& bounds = Model::Load(item.model)->GetBounds();
    const Vec3 size{bounds.Size().x, bounds.max.y, bounds.Size().z};
    const Vec3 center = Horizontal(bounds.Center()) + kUp * (size.y / 2);

    // Nobody trips over the loot, and it always lands the right way up.
    object.Add<BoxCollider>(size, center).ignoredLayers = {kPlayerLayer, kEnemyLayer};
    object.Add<BoxCollider>(size + kAimMargin, center).SetTrigger(true);
    RigidBody& body = object.Add<RigidBody>();
    body.mass = item.mass;
    body.freezeRotation = true;
    object.Add<DroppedItemPhysics>().droppedItemGroundSnapOffset = kRestingHeight;
}

void WireMarker(SceneObject& object, const Item& item) {
    HudMarker& marker = theme::AddMarker(object, "Marker");
    marker.offset = kUp * Model::Load(item.model)->GetBounds().Center().y;
    marker.nameLabel->Object().Parent()->Add<CanvasGroup>().alpha = 0; // For `MarkerTags`.

    ItemLocationManager& location = object.Add<ItemLocationManager>();
    location.itemLocationObject = marker.Object();
    location.itemFoundSound = marker.Object().Add<AudioSource>(SoundSettings{.volume = 0.6f, .range = 40});
    location.itemFoundSound->clip = AudioClip::Load("scanner_found");
}

void WireItem(SceneObject& object, const Item& item) {
    object.SetTag(kItemTag);
    object.SetLayer(kInteractionLayer);
    object.Add<NetworkObject>();
    object.Add<NetworkTransform>();
    const Ref<ItemObject> owner(object.Add<ItemObject>(item));
    object.Add<ScreenMessageInteract>([&item, owner] {
        return owner && owner->LeavesPressToCounter() ? Translate(SaleAreaInteract::kPlaceTerm)
                                                      : Translate("Items/PickUp", {Translate(item.itemCode)});
    });
    if (!item.musicBoxSongs.empty())
        object.Add<AudioSource>(SoundSettings{.range = 18});

    AddModel(object, item.model);
    WireBody(object, item);
    WireMarker(object, item);
}

} // namespace

void AddItemTemplates() {
    for (const Item& item : Item::All())
        Service<NetworkTemplates>().Add(
            {item.spawnPrefab, [&item](SceneObject& object) { WireItem(object, item); }});
}

} // namespace drennholt
