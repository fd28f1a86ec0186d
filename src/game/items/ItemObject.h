#pragma once

#include "game/items/CachedProperty.h"
#include "game/items/Item.h"

namespace drennholt {

class FirstPersonController;
class HudMarker;

/// An item that lies in the world. Its object also needs a `DroppedItemPhysics`.
class ItemObject : public NetworkBehaviour {
    Networked<int> networkedCurrentItemValue{this, "networkedCurrentItemValue"};
    Networked<bool> networkedInSaleArea{this, "networkedInSaleArea"};
    Networked<bool> networkedItemInLab{this, "networkedItemInLab"};

public:
    explicit ItemObject(const Item& itemDetails);

    /// Writes a value into the marker.
    void UpdatePrefabIndicator(int value) const;

    /// Puts it down in front of the character, who may be none, and lets it settle. Only on the state
    /// authority, or before the spawn.
    void PrepareDroppedItem(const FirstPersonController* player, bool applyThrowForce) const;

    /// Moves it into the local hot bar as soon as this peer has been handed it, if there is room; but see
    /// `LeavesPressToCounter`.
    void Interaction();
    /// It lies for sale and the local hand holds something, so a press is for the counter under it: the
    /// player is putting things down there, and takes this back with an empty hand.
    bool LeavesPressToCounter() const;

    /// Has the first character in the scene throw it.
    void Drop() const;

    const Item& itemDetails;

    /// Rolled at the spawn, unless it has been set.
    CachedProperty<int> currentItemValue{this, networkedCurrentItemValue};
    CachedProperty<bool> inSaleArea{this, networkedInSaleArea};
    /// It outlasts the level.
    CachedProperty<bool> itemInLab{this, networkedItemInLab};
    /// It lay for sale when this peer's sale began: it is being sold, and nobody here takes it back.
    bool beingSold = false;

private:
    void OnSpawned() override;
    void OnDespawned() override;

    Routine PickUp();

    Ref<HudMarker> marker;
    RoutineHandle pickUp;
};

} // namespace drennholt
