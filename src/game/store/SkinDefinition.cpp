/*
 * Reads the skin table into definitions, in the order of the file. The scene objects of each skin
 * (preview, tile, price object) stay unset here.
 */
#include "game/store/SkinDefinition.h"

#include "engine/core/DataNode.h"
#include "game/store/CurrencyType.h"

namespace drennholt {

std::vector<SkinDefinition> SkinDefinition::Load() {
    std::vector<SkinDefinition> skins;
    for (const DataNode& node : DataNode::Load("data/skins.yaml").Items()) {
        SkinDefinition& skin = skins.emplace_back();
        skin.code = node.Get<std::string>("code");
        skin.displayNameTerm = node.Get<std::string>("name");
        // The default is the name term read just above, so the two lines must keep this order.
        skin.displayNameFallback = node.Get<std::string>("nameFallback", skin.displayNameTerm);
        skin.detailTerm = node.Get<std::string>("detail");
        skin.detailFallback = node.Get<std::string>("detailFallback");
        skin.unlockType = node.Get("unlock", SkinUnlockType::Currency);
        node.Read("hideUntilOwned", skin.hideSelectorUntilOwned);
        // Without a price node the optional stays empty, and BuySkin refuses to sell such a skin.
        if (const DataNode* price = node.Find("price"))
            skin.price = SkinPrice{skin.code, price->Get<int>("amount"),
                                   price->Get<CurrencyType>("currency") == CurrencyType::Gold};
    }
    return skins;
}

} // namespace drennholt
