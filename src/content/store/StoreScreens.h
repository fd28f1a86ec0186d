#pragma once

#include "game/career/DopamineManager.h"
#include "game/store/OffersPopUpSystem.h"
#include "game/store/RewardAdSystem.h"
#include "game/store/SilverShop.h"
#include "game/store/SkinManagerMenu.h"
#include "game/store/StorePanel.h"
#include "game/store/StoreTabs.h"
#include "game/store/UpgradeManager.h"

// The store's screens. Each is a screen of its own, built closed in the current scene, and opens and closes
// by its `StorePanel`:
//
//     const Store store = WireStore();
//     store.OpenGold();
//     store.daily.Open();

namespace drennholt {

/// The skins, with a model of each under `previewStand`, which stands where the menu's camera looks. Opening
/// it starts the shop; once it has closed, an equipped skin that is not owned gives way to MAIN.
struct SkinShop {
    StorePanel& panel;
    SkinManagerMenu& skins;
};
SkinShop WireSkinShop(SceneObject* previewStand);

struct UpgradeShop {
    StorePanel& panel;
    UpgradeManager& upgrades;
};
UpgradeShop WireUpgradeShop();

/// The store with its gold and silver tabs, and the daily rewards that the gold tab leads to. A purchase that
/// fails for want of gold or silver anywhere opens the store on that tab.
struct Store {
    void OpenGold() const;
    void OpenSilver() const;

    StorePanel& panel;
    StoreTabs& tabs;
    SilverShop& exchange;
    StorePanel& daily;
    RewardAdSystem& ladder;
};
Store WireStore();

OffersPopUpSystem& WirePcOffer();

/// Confetti and coins over everything.
DopamineManager& WireRewardFeedback();

} // namespace drennholt
