#pragma once

#include "engine/scene/Singleton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/store/ImageLook.h"
#include "game/store/SkinDefinition.h"

#include <map>

namespace drennholt {

/// The skin store of the main menu. Selecting an owned skin equips it at once; any other can be bought for
/// gold or silver. The equipped skin is the profile's "currentUsingSkin", which every game dresses the player
/// in; ownership is the skin's own flag in the profile and its key in the cloud.
class SkinManagerMenu : public Component, public Singleton<SkinManagerMenu> {
public:
    /// Trimmed and in upper case; a blank code is "MAIN".
    static std::string NormalizeSkinCode(std::string_view skinCode);

    /// When the skins panel opens.
    void StartShop();
    /// When it has closed, with the menu's own report of the equipped skin in between.
    void CheckSelectedSkin();
    void UnselectSkinShop();

    /// Bound to each tile.
    void SelectSkinInShop(std::string_view skinCode);
    /// What the buy button does for the selected skin. Nothing is charged for a skin that is owned already.
    void BuySkin(std::string_view skinCode);

    void BuildSkinDefinitionsIfNeeded();
    /// None for a code that the catalogue lacks.
    const SkinDefinition* GetSkinDefinition(std::string_view skinCode);
    const SkinDefinition& GetSkinDefinitionOrMain(std::string_view skinCode);
    bool HasSkinDefinition(std::string_view skinCode) { return GetSkinDefinition(skinCode) != nullptr; }
    /// An unknown code answers for MAIN, and so counts as owned.
    bool CheckSkinOwnership(std::string_view skinCode) {
        return CheckSkinOwnership(&GetSkinDefinitionOrMain(skinCode));
    }
    bool CheckSkinOwnership(const SkinDefinition* skin) const;

    /// The thirteen skins of the game, with their looks, in the store's order.
    std::vector<SkinDefinition> builtInSkinDefinitions;
    /// Come after them; one whose code is already taken is ignored.
    std::vector<SkinDefinition> extraSkinDefinitions;

    Ref<Label> itemName;
    Ref<Label> itemDescription;
    Ref<SceneObject> panelItemDetail;
    Ref<Button> buyButton;
    ImageLook selectedImage;
    ImageLook unselectedImage;
    Sprite goldSprite;
    Sprite silverSprite;

private:
    void OnCreate() override;
    void OnStart() override;

    void BuildSkinDefinitions();
    void AddSkinDefinition(const SkinDefinition& skin);
    /// An unknown code becomes MAIN.
    void SetCurrentUsingSkin(std::string_view skinCode);
    void SetSkinOwnership(std::string_view skinCode, bool owned) const;
    void ActivateSkin(std::string_view skinCode);
    void ActivatePurchasedSkins();
    void UpdateAllSkinPriceUI() const;
    void UpdateAllSkinPriceVisibility() const;
    /// The stored code, or MAIN when the catalogue lacks it.
    std::string StoredSkin();
    void Highlight(Image* tile);
    void OnBuyPressed();

    std::vector<SkinDefinition> skinDefinitions;
    /// Normalised codes, so case does not matter.
    std::map<std::string, std::size_t, std::less<>> skinsByCode;
    bool skinDefinitionsBuilt = false;
    std::string currentUsingSkin;
    Ref<Image> currentSelectedBackground;
    /// What the buy button buys; empty while it is hidden.
    std::string skinOnSale;
};

} // namespace drennholt
