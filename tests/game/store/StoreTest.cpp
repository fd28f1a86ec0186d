#include "content/Scenes.h"
#include "content/Services.h"
#include "content/store/StoreScreens.h"
#include "game/profile/CurrencyManager.h"
#include "game/profile/UpgradeLevels.h"
#include "game/store/PomralOptimizationHub.h"
#include "platform/preferences/Preferences.h"
#include "support/AnalyticsRecorder.h"
#include "support/Gestures.h"

namespace drennholt {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// The store in the main menu, over the game's lasting services, on a fresh profile.
class StoreTest : public DeviceTest {
protected:
    StoreTest() { Launch(); }

    void Launch() {
        WireServices(World());
        AddScenes(Scenes());
        Scenes().Load("Menu");
        device->RunFrames(2);
    }

    void RestartAfter(UtcTicks away) {
        Restart(away);
        Launch();
    }

    static CurrencyManager& Wallet() { return *CurrencyManager::instance(); }
    static std::pair<int, int> Balances() {
        return {Wallet().GetGoldCurrency(), Wallet().GetSilverCurrency()};
    }

    /// The first of that name on the screen that holds `rules`.
    template <class T = Button>
    static T& Widget(const Component& rules, std::string_view name) {
        const SceneObject* found = rules.Object().FindChild(name);
        if (!found || !found->GetInChildren<T>())
            throw std::runtime_error(fmt::format("The screen has no {}.", name));
        return *found->GetInChildren<T>();
    }

    /// Runs one of the menu's operations, and lets its pages and camera move.
    void Menu(void (MenuController::*operation)()) {
        (*MenuController::instance().*operation)();
        device->Run(4 * MenuController::kTransitionSeconds);
    }

    static SkinManagerMenu& Skins() { return *SkinManagerMenu::instance(); }
    static UpgradeManager& Upgrades() { return *UpgradeManager::instance(); }
    static RewardAdSystem& Ladder() { return *RewardAdSystem::instance(); }
    static bool StoreOpenOnGold() {
        const MenuController& menu = *MenuController::instance();
        EXPECT_TRUE(menu.panelStore->IsActive()) << "the store is closed";
        return menu.goldPanel->IsActiveSelf() && !menu.silverPanel->IsActiveSelf();
    }
};

TEST_F(StoreTest, SkinsAreBoughtWithEitherCoinAndEquippedOnceOwned) {
    Wallet().ApplyLoadedCurrency(150, 2600);
    Menu(&MenuController::OpenSkinPanel);

    Tap(*device, Widget(Skins(), "GIRL"));
    EXPECT_EQ(Prefs().GetString("currentUsingSkin"), "MAIN") << "a skin still to buy is only shown";
    Tap(*device, Widget(Skins(), "Buy"));
    EXPECT_EQ(Balances(), std::pair(150, 100));
    EXPECT_EQ(Prefs().GetString("currentUsingSkin"), "GIRL");
    EXPECT_FALSE(Skins().buyButton->Object().IsActive());

    Tap(*device, Widget(Skins(), "CULTIST"));
    Tap(*device, Widget(Skins(), "Buy"));
    EXPECT_EQ(Balances(), std::pair(0, 100));
    EXPECT_EQ(Prefs().GetInt("CULTIST"), 1);

    // Too dear: nothing is written, and the store opens where silver is bought.
    Tap(*device, Widget(Skins(), "MINER"));
    Tap(*device, Widget(Skins(), "Buy"));
    EXPECT_EQ(Balances(), std::pair(0, 100));
    EXPECT_EQ(Prefs().GetInt("MINER"), 0);
    EXPECT_EQ(Prefs().GetString("currentUsingSkin"), "CULTIST");
    device->Run(0.6);
    EXPECT_FALSE(StoreOpenOnGold());

    // An owned skin is equipped by selecting it, and never charged for again.
    Tap(*device, Widget(*SilverShop::instance(), "Close"));
    device->Run(0.6);
    Tap(*device, Widget(Skins(), "GIRL"));
    EXPECT_EQ(Prefs().GetString("currentUsingSkin"), "GIRL");
    Skins().BuySkin("GIRL");
    EXPECT_EQ(Balances(), std::pair(0, 100));

    // Left on a skin that is not owned, the shop falls back to what is worn.
    Tap(*device, Widget(Skins(), "MINER"));
    Menu(&MenuController::CloseSkinPanel);
    RestartAfter(kTicksPerHour);
    EXPECT_EQ(Prefs().GetString("currentUsingSkin"), "GIRL");
    EXPECT_TRUE(Skins().CheckSkinOwnership("cultist"));
    EXPECT_FALSE(Skins().CheckSkinOwnership("MINER"));
    EXPECT_EQ(Balances(), std::pair(0, 100));
}

TEST_F(StoreTest, TheStoredSkinIsReadLeniently) {
    struct Case {
        std::string stored;
        bool girlOwned;
        std::string afterClose;
    };
    for (const Case& each : {Case{"  girl ", true, "GIRL"}, Case{"girl", false, "MAIN"},
                             Case{"MEGA", true, "MAIN"}, Case{"VACATION", false, "VACATION"}}) {
        Prefs().SetString("currentUsingSkin", each.stored);
        Prefs().SetInt("GIRL", each.girlOwned ? 1 : 0);
        RestartAfter(0);
        Menu(&MenuController::OpenSkinPanel);
        Menu(&MenuController::CloseSkinPanel);
        EXPECT_EQ(Prefs().GetString("currentUsingSkin"), each.afterClose) << each.stored;
    }
    EXPECT_EQ(Prefs().GetInt("VACATION"), 1) << "owned from the start, and written so";
}

TEST_F(StoreTest, AnUpgradeIsBoughtToItsMaximumAndNoFurther) {
    Wallet().ApplyLoadedCurrency(10000, 0);
    Menu(&MenuController::OpenUpgradePanel);
    UpgradeObject& profit = Widget<UpgradeObject>(Upgrades(), "extraprofit");
    Tap(*device, profit);
    device->Run(0.3);

    std::vector<int> paid;
    for (int press = 0; press < 7; ++press) {
        const int gold = Wallet().GetGoldCurrency();
        if (Upgrades().buyButton->Object().IsActive())
            Tap(*device, *Upgrades().buyButton);
        else
            Upgrades().OnBuySelected();
        paid.push_back(gold - Wallet().GetGoldCurrency());
        device->Run(0.3);
    }
    EXPECT_THAT(paid, ElementsAre(40, 64, 102, 164, 262, 0, 0));
    EXPECT_EQ(UpgradeLevel("extraprofit"), 5);
    EXPECT_EQ(profit.upgradePrice->Text(), "Maxed");
    EXPECT_FALSE(Upgrades().buyButton->Object().IsActive());

    RestartAfter(kTicksPerHour);
    EXPECT_EQ(Upgrades().Level("extraprofit"), 5);
    EXPECT_EQ(Wallet().GetGoldCurrency(), 10000 - 632);
}

TEST_F(StoreTest, APurchaseStartsFromTheStoredLevelAndAShortWalletBuysNothing) {
    Wallet().ApplyLoadedCurrency(0, 2000);
    Menu(&MenuController::OpenUpgradePanel);
    Tap(*device, Widget<UpgradeObject>(Upgrades(), "flashlightrange"));
    // The cloud brought a level bought elsewhere.
    Prefs().SetInt(UpgradeLevelKey("flashlightrange"), 4);
    Tap(*device, *Upgrades().buyButton);
    EXPECT_EQ(UpgradeLevel("flashlightrange"), 4) << "3457 silver is more than there is";
    EXPECT_EQ(Wallet().GetSilverCurrency(), 2000);

    Tap(*device, Widget<UpgradeObject>(Upgrades(), "inventorysize"));
    Tap(*device, *Upgrades().buyButton);
    EXPECT_EQ(UpgradeLevel("inventorysize"), 0);
}

TEST(UpgradePriceTest, GrowsByTheLevelAndRoundsHalvesToEven) {
    const UpgradeDefinition plain{.code = "speed", .maxLevel = 6};
    std::vector<int> prices;
    for (int level = 0; level <= 6; ++level)
        prices.push_back(UpgradePrice(plain, level));
    EXPECT_THAT(prices, ElementsAre(100, 120, 144, 173, 207, 249, 0));
    EXPECT_EQ(UpgradePrice({.maxLevel = 2, .baseCost = 10, .costMultiplier = 1.25f}, 1), 12);
    EXPECT_EQ(UpgradePrice({.maxLevel = 2, .baseCost = 30, .costMultiplier = 1.25f}, 1), 38);
}

TEST_F(StoreTest, GoldIsExchangedForSilverWhileItLasts) {
    Wallet().ApplyLoadedCurrency(90, 0);
    Menu(&MenuController::OpenSilver);
    const Button& bundle = Widget(*SilverShop::instance(), "Buy900Silver");
    Tap(*device, bundle);
    EXPECT_EQ(Balances(), std::pair(0, 900));
    Tap(*device, bundle);
    EXPECT_EQ(Balances(), std::pair(0, 900));
    EXPECT_TRUE(StoreOpenOnGold()) << "short of gold, the player is shown how to earn it";
}

TEST_F(StoreTest, TheDailyLadderPaysEachSlotOnceADayWithoutAnAd) {
    AnalyticsRecorder analytics;
    Menu(&MenuController::ShowAdsMenu);
    const auto rewards = Ladder().Rewards();
    for (int slot = 0; slot < 5; ++slot) {
        EXPECT_GE(rewards[slot], reward_ladder::kRanges[slot].minimum);
        EXPECT_LE(rewards[slot], reward_ladder::kRanges[slot].maximum);
    }
    // Drawn as the menu started, two seconds before its rewards page was in.
    EXPECT_EQ(Ladder().resetTimerText->Text(), "23:59:58");
    analytics.Take();

    const Button& collect = *Ladder().rewardButton;
    Tap(*device, collect);
    Tap(*device, collect);
    EXPECT_EQ(Balances(), std::pair(rewards[1], rewards[0]));
    EXPECT_THAT(analytics.Take("qv_ad_event"), testing::SizeIs(4)) << "requested and suppressed, each time";

    RestartAfter(23 * kTicksPerHour);
    Menu(&MenuController::ShowAdsMenu);
    EXPECT_EQ(Ladder().Collected(), 2);
    EXPECT_EQ(Ladder().Rewards(), rewards);
    // What else the menu pays on a return is not the ladder's.
    const auto [gold, silver] = Balances();
    for (int press = 0; press < 4; ++press)
        Tap(*device, *Ladder().rewardButton);
    EXPECT_EQ(Balances(), std::pair(gold + rewards[3], silver + rewards[2] + rewards[4]));
    EXPECT_FALSE(Ladder().rewardButton->interactable);

    // The countdown goes on after the last slot, and renews the ladder on time.
    device->Run(3600 + 2, 0.5);
    EXPECT_EQ(Ladder().Collected(), 0);
    EXPECT_TRUE(Ladder().rewardButton->interactable);

    RestartAfter(25 * kTicksPerHour);
    EXPECT_EQ(Ladder().Collected(), 0);
    EXPECT_NE(Ladder().Rewards(), rewards);
}

TEST_F(StoreTest, DamagedLadderValuesStartAFreshLadder) {
    for (const auto& [key, value] :
         std::vector<std::pair<std::string, std::string>>{{"RewardResetAtTicks", "soon"},
                                                          {"RewardResetAtTicks", "99999999999999999999"},
                                                          {"CollectedRewards", "9"}}) {
        Prefs().SetString("RewardResetAtTicks", std::to_string(Time().UtcNow() + kTicksPerHour));
        if (key == "CollectedRewards")
            Prefs().SetInt(key, 9);
        else
            Prefs().SetString(key, value);
        RestartAfter(0);
        EXPECT_TRUE(device->Logged(LogLevel::Warning, "daily rewards were damaged")) << value;
        EXPECT_EQ(Ladder().Collected(), 0);
        EXPECT_GT(Ladder().NextResetTimeUtc(), Time().UtcNow() + kTicksPerDay - kTicksPerSecond);
    }
}

TEST(PomralOptimizationHubTest, StartsEmptyAndReplacesAScanWhole) {
    using namespace PomralStudio::Optimization;
    PomralOptimizationHub hub;
    EXPECT_EQ(hub.LastTextureScanSummary(), "Texture scan has not been run yet.");
    EXPECT_EQ(hub.LastMaterialScanSummary(), "Material scan has not been run yet.");
    EXPECT_THAT(hub.LastTextureScanUtc(), IsEmpty());

    const std::vector<PomralTextureRecommendation> found{{.texture = "wall"}, {.texture = "floor"}};
    hub.SetTextureResults(&found, "2 textures", "2026-01-05T12:00:00Z");
    EXPECT_EQ(hub.TextureResults().size(), 2);
    hub.SetTextureResults(nullptr, "none", "2026-01-06T12:00:00Z");
    EXPECT_THAT(hub.TextureResults(), IsEmpty());
    EXPECT_EQ(std::pair(hub.LastTextureScanSummary(), hub.LastTextureScanUtc()),
              std::pair(std::string("none"), std::string("2026-01-06T12:00:00Z")));
}

} // namespace
} // namespace drennholt
