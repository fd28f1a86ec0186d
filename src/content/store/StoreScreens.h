#pragma once

#include "game/menu/MenuController.h"
#include "game/store/OffersPopUpSystem.h"
#include "game/store/RewardAdSystem.h"
#include "game/store/SilverShop.h"
#include "game/store/SkinManagerMenu.h"
#include "game/store/UpgradeManager.h"

// The store's screens in the main menu. Each is a screen of its own, built closed in the current scene, and
// handed to the `MenuController`, which opens and closes it through the panel fields that it names:
//
//     WireSkinShop(menu, &employee);
//     menu.OpenSkinPanel();
//
// A purchase that fails for want of gold or silver anywhere opens the store on that tab.

namespace drennholt {

/// The skins, sliding in from the right, with a model of each under `previewStand`, which stands where the
/// menu's camera looks. The menu starts the shop as the page comes in; once it has gone, an equipped skin
/// that is not owned gives way to MAIN.
SkinManagerMenu& WireSkinShop(MenuController& menu, SceneObject* previewStand);

/// The upgrades, sliding in from the right.
UpgradeManager& WireUpgradeShop(MenuController& menu);

struct Store {
    SilverShop& exchange;
    RewardAdSystem& ladder;
};
/// The store with its gold and silver tabs, and the menu's rewards page with the daily ladder, to which the
/// gold tab leads.
Store WireStore(MenuController& menu);

OffersPopUpSystem& WirePcOffer();

} // namespace drennholt
