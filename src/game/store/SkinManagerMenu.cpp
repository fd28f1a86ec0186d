/*
 * Keeps the catalogue of skins, decides which are owned, and carries a tile press through to
 * equipping or buying. The built-in and extra definitions are merged into one vector, with a map
 * from code to index for lookups. Selecting an owned skin stores it as the equipped one; an
 * unowned skin is only previewed and remembered in skinOnSale, which the buy button reads.
 * UnselectSkinShop drops that choice and returns to the stored skin. Pointers and references to
 * definitions last only until the catalogue is built again, as ActivatePurchasedSkins does on each
 * call.
 */
#include "game/store/SkinManagerMenu.h"

#include "engine/core/Text.h"
#include "engine/scene/Device.h"
#include "game/profile/CurrencyManager.h"
#include "game/profile/PlayerPrefsSaveScheduler.h"
#include "game/profile/cloud/CloudSavingManagerEK.h"
#include "game/store/StoreEvents.h"
#include "game/store/StoreText.h"
#include "platform/preferences/Preferences.h"

#include <fmt/format.h>

namespace drennholt {

namespace {

void SetShown(const Component* widget, bool shown) {
    if (widget)
        widget->Object().SetActive(shown);
}

} // namespace

std::string SkinManagerMenu::NormalizeSkinCode(std::string_view skinCode) {
    std::string code = ToUpper(Trim(skinCode));
    return code.empty() ? std::string(kDefaultSkin) : code;
}

void SkinManagerMenu::OnCreate() {
    BecomeInstance();
    if (buyButton)
        buyButton->clicked.Connect(this, &SkinManagerMenu::OnBuyPressed);
    BuildSkinDefinitions();
    // This pass only hides tiles. ActivatePurchasedSkins sets them either way later, so a skin
    // gained in between appears then.
    for (const SkinDefinition& skin : skinDefinitions)
        if (skin.hideSelectorUntilOwned && !CheckSkinOwnership(&skin))
            SetShown(skin.backgroundSelector.Get(), false);
}

void SkinManagerMenu::OnStart() {
    // A code that the catalogue knows is kept, owned or not, until the skins panel closes.
    currentUsingSkin = NormalizeSkinCode(Prefs().GetString(kCurrentSkinPrefKey, kDefaultSkin));
    // SetCurrentUsingSkin writes MAIN to the preferences as well, so the unknown code does not
    // come back at the next start.
    if (!HasSkinDefinition(currentUsingSkin))
        SetCurrentUsingSkin(kDefaultSkin);
    ActivateSkin(currentUsingSkin);
    UpdateAllSkinPriceUI();
    ActivatePurchasedSkins();
}

void SkinManagerMenu::BuildSkinDefinitionsIfNeeded() {
    if (!skinDefinitionsBuilt)
        BuildSkinDefinitions();
}

void SkinManagerMenu::BuildSkinDefinitions() {
    // Both are cleared together, because the map holds positions in this vector.
    skinDefinitions.clear();
    skinsByCode.clear();
    // The built-in skins go in first, so they win when an extra skin has the same code.
    for (const SkinDefinition& skin : builtInSkinDefinitions)
        AddSkinDefinition(skin);
    for (const SkinDefinition& skin : extraSkinDefinitions)
        AddSkinDefinition(skin);
    skinDefinitionsBuilt = true;
}

void SkinManagerMenu::AddSkinDefinition(const SkinDefinition& skin) {
    // Tested before normalising, which would turn a blank code into MAIN and let a nameless entry
    // take that skin's place.
    if (Trim(skin.code).empty())
        return;
    SkinDefinition added = skin;
    added.code = NormalizeSkinCode(skin.code);
    if (skinsByCode.contains(added.code)) {
        LogWarning("SkinManagerMenu: Duplicate skin code '{}' ignored.", added.code);
        return;
    }
    // The index is taken before the push, while the size still equals the place of the new entry:
    // the first skin gets 0. The code is copied into the map before the definition is moved away.
    skinsByCode.emplace(added.code, skinDefinitions.size());
    skinDefinitions.push_back(std::move(added));
}

const SkinDefinition* SkinManagerMenu::GetSkinDefinition(std::string_view skinCode) {
    // Lets a lookup succeed even before OnCreate has run.
    BuildSkinDefinitionsIfNeeded();
    const auto found = skinsByCode.find(NormalizeSkinCode(skinCode));
    // The pointer leads into the vector and is stale after the next build.
    return found == skinsByCode.end() ? nullptr : &skinDefinitions[found->second];
}

const SkinDefinition& SkinManagerMenu::GetSkinDefinitionOrMain(std::string_view skinCode) {
    if (const SkinDefinition* skin = GetSkinDefinition(skinCode))
        return *skin;
    if (const SkinDefinition* main = GetSkinDefinition(kDefaultSkin))
        return *main;
    // Callers use the returned reference without a check, so there is nothing to hand them when
    // even MAIN is absent.
    throw std::logic_error("The skin store has no MAIN skin.");
}

bool SkinManagerMenu::CheckSkinOwnership(const SkinDefinition* skin) const {
    if (!skin)
        return false;
    if (skin->IsOwnedFromStart())
        return true;
    // The profile's flag is enough by itself. The cloud is asked only when the flag is not 1, and
    // without a cloud manager the skin counts as not owned.
    if (Prefs().GetInt(skin->code) == 1)
        return true;
    const CloudSavingManagerEK* cloud = CloudSavingManagerEK::instance();
    return cloud && cloud->IsSkinOwned(skin->code);
}

void SkinManagerMenu::SetCurrentUsingSkin(std::string_view skinCode) {
    // The definition's own code is stored rather than the argument, so the preferences receive a
    // normalised code that the catalogue knows.
    currentUsingSkin = GetSkinDefinitionOrMain(skinCode).code;
    Prefs().SetString(kCurrentSkinPrefKey, currentUsingSkin);
    PlayerPrefsSaveScheduler::RequestSave();
}

void SkinManagerMenu::SetSkinOwnership(std::string_view skinCode, bool owned) const {
    const std::string code = NormalizeSkinCode(skinCode);
    // The profile is written whether or not the cloud can be reached, and CheckSkinOwnership
    // accepts either one.
    Prefs().SetInt(code, owned ? 1 : 0);
    PlayerPrefsSaveScheduler::RequestSave();
    if (CloudSavingManagerEK* cloud = CloudSavingManagerEK::instance())
        cloud->SetSkinOwnership(code, owned);
    else
        LogWarning("SkinManagerMenu: Cloud save manager unavailable. Stored '{}' ownership locally.", code);
}

void SkinManagerMenu::ActivateSkin(std::string_view skinCode) {
    // Every preview goes off before the chosen one goes on. In the other order, a preview object
    // shared by two skins could end up hidden.
    for (const SkinDefinition& skin : skinDefinitions)
        if (skin.menuPreviewObject)
            skin.menuPreviewObject->SetActive(false);
    if (const Ref<SceneObject>& preview = GetSkinDefinitionOrMain(skinCode).menuPreviewObject)
        preview->SetActive(true);
}

void SkinManagerMenu::ActivatePurchasedSkins() {
    // Takes in changes to the public definition lists. No pointer or reference into the old
    // catalogue may be held across this call.
    BuildSkinDefinitions();
    for (const SkinDefinition& skin : skinDefinitions)
        if (skin.hideSelectorUntilOwned)
            SetShown(skin.backgroundSelector.Get(), CheckSkinOwnership(&skin));
    UpdateAllSkinPriceVisibility();
}

// Fills in coin and amount only, once from OnStart; UpdateAllSkinPriceVisibility decides whether
// they show.
void SkinManagerMenu::UpdateAllSkinPriceUI() const {
    for (const SkinDefinition& skin : skinDefinitions) {
        if (!skin.price || !skin.priceObject)
            continue;
        if (Image* coin = skin.priceObject->currencyImage.Get())
            coin->sprite = skin.price->isGoldCurrency ? goldSprite : silverSprite;
        if (Label* amount = skin.priceObject->currencyValue.Get())
            amount->SetText(fmt::format("{}", skin.price->price));
    }
}

void SkinManagerMenu::UpdateAllSkinPriceVisibility() const {
    for (const SkinDefinition& skin : skinDefinitions) {
        if (!skin.priceObject)
            continue;
        const bool owned = CheckSkinOwnership(&skin);
        // A price shows only for an unowned skin of the Currency type that has one; buying the
        // skin makes it disappear.
        const bool priced = !owned && skin.UsesCurrency() && skin.price;
        SetShown(skin.priceObject->currencyImage.Get(), priced);
        SetShown(skin.priceObject->currencyValue.Get(), priced);
        if (owned) {
            // Ownership known only from the cloud, or from the start, reaches the profile here.
            Prefs().SetInt(skin.code, 1);
            PlayerPrefsSaveScheduler::RequestSave();
        }
    }
}

void SkinManagerMenu::StartShop() {
    // Has to come before the selection, which works with a reference into the catalogue rebuilt
    // here.
    ActivatePurchasedSkins();
    SelectSkinInShop(currentUsingSkin);
    if (panelItemDetail)
        panelItemDetail->SetActive(true);
    UpdateAllSkinPriceVisibility();
}

void SkinManagerMenu::SelectSkinInShop(std::string_view skinCode) {
    const SkinDefinition& skin = GetSkinDefinitionOrMain(skinCode);
    const bool owned = CheckSkinOwnership(&skin);
    if (itemName)
        itemName->SetText(LocalizedOr(skin.displayNameTerm, skin.displayNameFallback));
    if (itemDescription)
        itemDescription->SetText(LocalizedOr(skin.detailTerm, skin.detailFallback));
    // The preview changes even for a skin that is not owned. The stored skin stays as it was until
    // the purchase.
    ActivateSkin(skin.code);
    Highlight(skin.backgroundSelector.Get());

    const std::string code = skin.code;
    // Cleared on every selection, so going from an unowned skin to an owned one leaves nothing for
    // the buy button to buy.
    skinOnSale.clear();
    if (owned || skin.IsFree()) {
        SetShown(buyButton.Get(), false);
        SetCurrentUsingSkin(code);
    } else {
        SetShown(buyButton.Get(), true);
        skinOnSale = code;
    }
}

void SkinManagerMenu::Highlight(Image* tile) {
    // The old tile is reset before the new one is marked, so selecting the same tile twice still
    // leaves it highlighted.
    unselectedImage.ApplyTo(currentSelectedBackground.Get());
    currentSelectedBackground = tile;
    selectedImage.ApplyTo(tile);
}

void SkinManagerMenu::OnBuyPressed() {
    // BuySkin gets a view of a copy, because it clears skinOnSale on the way.
    if (!skinOnSale.empty())
        BuySkin(std::string(skinOnSale));
}

void SkinManagerMenu::BuySkin(std::string_view skinCode) {
    const SkinDefinition* skin = GetSkinDefinition(skinCode);
    // Ownership is tested again before any charge, since it may have changed after the tile was
    // selected.
    if (!skin || skin->IsOwnedFromStart() || CheckSkinOwnership(skin))
        return;
    if (!skin->price) {
        LogWarning("SkinManagerMenu: Skin '{}' is missing a SkinPrice asset.", skin->code);
        return;
    }
    const std::string code = skin->code;
    const std::string_view currency = skin->price->isGoldCurrency ? kGold : kSilver;
    // Payment comes before every change below: a refusal leaves ownership, the equipped skin and
    // the buy button as they were.
    if (!CurrencyManager::instance()->SpendCurrency(currency, skin->price->price, "gameplay")) {
        LogInfo("Not enough currency to buy this skin!");
        Service<StoreEvents>().currencyShort(currency);
        return;
    }
    SetSkinOwnership(code, true);
    SetCurrentUsingSkin(code);
    ActivateSkin(code);
    skinOnSale.clear();
    SetShown(buyButton.Get(), false);
    // Must follow SetSkinOwnership, or the price of the skin just bought would still be shown.
    UpdateAllSkinPriceVisibility();
}

std::string SkinManagerMenu::StoredSkin() {
    const std::string stored = NormalizeSkinCode(Prefs().GetString(kCurrentSkinPrefKey, kDefaultSkin));
    // Only answers; the unknown code stays in the preferences until a caller stores another.
    return HasSkinDefinition(stored) ? stored : std::string(kDefaultSkin);
}

void SkinManagerMenu::CheckSelectedSkin() {
    currentUsingSkin = StoredSkin();
    // A stored skin that is in the catalogue but not owned is replaced by MAIN, in the profile as
    // well as in the preview.
    if (CheckSkinOwnership(currentUsingSkin)) {
        ActivateSkin(currentUsingSkin);
    } else {
        SetCurrentUsingSkin(kDefaultSkin);
        ActivateSkin(kDefaultSkin);
    }
}

void SkinManagerMenu::UnselectSkinShop() {
    if (panelItemDetail)
        panelItemDetail->SetActive(false);
    skinOnSale.clear();
    SetShown(buyButton.Get(), false);
    unselectedImage.ApplyTo(currentSelectedBackground.Get());
    // An unowned skin may still be on preview from the last selection; this brings the equipped
    // one back.
    CheckSelectedSkin();
}

} // namespace drennholt
