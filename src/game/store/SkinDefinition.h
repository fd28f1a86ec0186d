#pragma once

#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include <optional>
#include <string>
#include <vector>

namespace drennholt {

/// How a skin is obtained. Starter, gift and event skins are the player's from the start, and the store
/// treats them as free.
enum class SkinUnlockType { Free = 0, Currency = 1, Starter = 2, Gift = 3, Event = 4 };

struct SkinPrice {
    /// For whoever edits the table; the store goes by the definition that holds the price.
    std::string skinCode;
    int price = 0;
    /// Silver otherwise.
    bool isGoldCurrency = false;
};

/// The price on a skin's tile: the coin and the amount.
class SkinPriceObject : public Component {
public:
    Ref<Image> currencyImage;
    Ref<Label> currencyValue;
};

/// One skin of the store. Its code is normalised as it is added to the catalogue.
struct SkinDefinition {
    /// The skins of assets/data/skins.yaml, in their order, without their looks.
    static std::vector<SkinDefinition> Load();

    bool IsFree() const { return unlockType == SkinUnlockType::Free; }
    bool UsesCurrency() const { return unlockType == SkinUnlockType::Currency; }
    /// Owned by everyone, whatever the profile says.
    bool IsOwnedFromStart() const { return !UsesCurrency(); }

    std::string code;
    std::string displayNameTerm;
    std::string displayNameFallback;
    std::string detailTerm;
    std::string detailFallback;

    /// Shown in the menu while the skin is selected.
    Ref<SceneObject> menuPreviewObject;
    Ref<Image> backgroundSelector;
    std::optional<SkinPrice> price;
    Ref<SkinPriceObject> priceObject;
    SkinUnlockType unlockType = SkinUnlockType::Currency;
    /// The tile stays hidden until the skin is owned.
    bool hideSelectorUntilOwned = false;
};

} // namespace drennholt
