#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/items/Item.h"

namespace drennholt {

/// One place in the hot bar.
class ItemSlot : public Component {
public:
    void PlaceItemSlot(const Item& item, int value, bool inLab = false);
    void ClearSlot();

    // These two only change how it looks.
    void SelectSlot() const { Show(selectedIcon, selectedScale); }
    void DeselectSlot() const { Show(unselectedIcon, defaultScale); }

    /// None while it is empty.
    const Item* itemInSlot = nullptr;
    /// Means nothing while it is empty.
    int itemValue = 0;
    /// The item was picked up where it lay in the lab, or on the sales counter: putting it down in the lab
    /// again brings nothing in. Means nothing while it is empty.
    bool itemInLab = false;

    Ref<Image> slotBody;
    Ref<Image> slotItemImage;
    Ref<Button> slotButton;
    Sprite selectedIcon;
    Sprite unselectedIcon;
    Vec3 defaultScale{1};
    Vec3 selectedScale{1.25f};

private:
    void OnCreate() override;
    void OnClicked();
    void Show(const Sprite& frame, Vec3 scale) const;
};

} // namespace drennholt
