/*
 * Sets up the tour's pictures of the store's screens. Each function first puts the state that its
 * screen shows into the world and the preferences, then adds a studio as the backdrop, and wires
 * and opens the screen last. The table at the end pairs each function with the stop's name and the
 * time to let its panel open.
 */
#include "content/store/StoreScreens.h"
#include "engine/scene/Device.h"
#include "game/profile/CurrencyManager.h"
#include "platform/preferences/Preferences.h"
#include "playtest/Staging.h"
#include "playtest/Tour.h"

namespace drennholt {

namespace {

/// Long enough for a panel to have popped open.
constexpr double kOpened = 0.7;

void AddWallet(int gold, int silver) {
    World().Create("CurrencyManager").Add<CurrencyManager>().ApplyLoadedCurrency(gold, silver);
}

// One skin is marked in the preferences and another is selected, so the two differ in the picture.
void ShowSkins() {
    AddWallet(140, 3200);
    Prefs().SetInt("PRIEST", 1);
    SceneObject& stand = World().Create("Stand");
    // The box only tells the camera what to frame, here a space 1.8 high seen straight from the
    // front; it adds no object itself.
    AddStudio({{-0.5f, 0, -0.5f}, {0.5f, 1.8f, 0.5f}}, 0, 6);
    const SkinShop shop = WireSkinShop(&stand);
    shop.panel.Open();
    // One frame passes between opening the panel and selecting in it.
    RunFor(0);
    shop.skins.SelectSkinInShop("GIRL");
}

void ShowUpgrades() {
    Prefs().SetInt("UpgradeLevel_speed", 3);
    Prefs().SetInt("UpgradeLevel_inventorysize", 1);
    AddWallet(60, 4100);
    AddStudio({{-1, 0, -1}, {1, 2, 1}});
    WireUpgradeShop().panel.Open();
}

void ShowGold() {
    AddWallet(60, 4100);
    AddStudio({{-1, 0, -1}, {1, 2, 1}});
    WireStore().OpenGold();
}

void ShowSilver() {
    AddWallet(60, 4100);
    AddStudio({{-1, 0, -1}, {1, 2, 1}});
    WireStore().OpenSilver();
}

void ShowDaily() {
    AddWallet(60, 4100);
    Prefs().SetInt("CollectedRewards", 2);
    AddStudio({{-1, 0, -1}, {1, 2, 1}});
    const Store store = WireStore();
    // The daily panel is opened from the gold page, so that page is opened first.
    store.OpenGold();
    store.daily.Open();
}

void ShowPcOffer() {
    AddStudio({{-1, 0, -1}, {1, 2, 1}});
    WirePcOffer().ShowSteamPopUp();
}

void ShowRewardFeedback() {
    AddStudio({{-1, 0, -1}, {1, 2, 1}});
    WireRewardFeedback().ConfettiGold();
}

} // namespace

std::vector<TourStop> StoreStops() {
    return {
        {"store-skins", ShowSkins, kOpened},
        {"store-upgrades", ShowUpgrades, kOpened},
        {"store-gold", ShowGold, kOpened},
        {"store-silver", ShowSilver, kOpened},
        {"store-daily", ShowDaily, kOpened},
        {"store-pc-offer", ShowPcOffer, kOpened},
        {"store-reward-feedback", ShowRewardFeedback, kOpened},
    };
}

} // namespace drennholt
