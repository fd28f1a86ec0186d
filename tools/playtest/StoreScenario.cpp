#include "content/Scenes.h"
#include "game/items/Inventory.h"
#include "game/player/FirstPersonController.h"
#include "game/player/PlayerManager.h"
#include "game/player/SkinManager.h"
#include "game/profile/CurrencyManager.h"
#include "game/profile/PlayerNameValidator.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/UpgradeLevels.h"
#include "platform/preferences/Preferences.h"
#include "playtest/Scenario.h"

#include <fmt/format.h>

namespace drennholt {

namespace {

// Enough for the cheapest bundle of silver, and then the hot bar's slot; the silver and the bundle together
// pay for the student's skin.
constexpr int kStartingGold = 250;
constexpr int kStartingSilver = 700;
constexpr int kBundleGold = 90;
constexpr int kBundleSilver = 900;
constexpr std::string_view kSkin = "STUDENT";
constexpr int kSkinSilver = 1500;
constexpr std::string_view kUpgrade = "inventorysize";
constexpr int kUpgradeGold = 150;
constexpr double kShoppingSeconds = 240;
/// The longest of the menu's moves, a shop's page out, the camera back and the main page in, with some to
/// spare.
constexpr double kTransitionSeconds = 2;

struct Wallet {
    int gold = 0;
    int silver = 0;

    static Wallet Now() {
        const CurrencyManager& wallet = *CurrencyManager::instance();
        return {wallet.GetGoldCurrency(), wallet.GetSilverCurrency()};
    }
};

/// What the bot saw on its round of the shops, and in the game after.
struct Round {
    Wallet start;
    Wallet afterLadder;
    Wallet afterExchange;
    Wallet afterSkin;
    Wallet afterUpgrade;
    std::string characterSkin;
    std::size_t hotBarSlots = 0;
    bool done = false;
};

void Arrange(int member) {
    PlayerNameValidator::SaveValidName(member == 0 ? "Ingrid" : "Bartholomew");
    Prefs().SetInt(kTutorialPrefKey, 1);
    Prefs().SetInt(kGold, kStartingGold);
    Prefs().SetInt(kSilver, kStartingSilver);
}

/// From the main page: opens the shop, buys the thing on its page, and comes back. Gives the wallet just
/// after the purchase.
Task<Wallet> Buy(Ref<Bot> bot, std::string shop, std::string thing) {
    co_await bot->Tap(std::move(shop));
    co_await RealSeconds(kTransitionSeconds);
    co_await bot->Tap(std::move(thing));
    co_await RealSeconds(0.5);
    co_await bot->Tap("Buy");
    co_await RealSeconds(0.5);
    const Wallet after = Wallet::Now();
    co_await bot->Press(Key::Escape);
    co_await RealSeconds(kTransitionSeconds);
    co_return after;
}

Routine Shopping(Ref<Bot> bot, std::shared_ptr<Round> round) {
    // The same hands go on into the game.
    bot->Object().KeepAcrossLoads();
    co_await Until([] { return Scenes().ActiveName() == "Menu"; });
    co_await RealSeconds(2);
    round->start = Wallet::Now();

    // The day's first rung of the ladder, from the gold tab of the store.
    co_await bot->Tap("Store");
    co_await RealSeconds(kTransitionSeconds);
    co_await bot->Tap("GoldTab");
    co_await RealSeconds(kTransitionSeconds);
    co_await bot->Tap("OpenDaily");
    co_await RealSeconds(kTransitionSeconds);
    co_await bot->Tap("Collect");
    co_await RealSeconds(0.5);
    round->afterLadder = Wallet::Now();
    co_await bot->Press(Key::Escape);
    co_await RealSeconds(kTransitionSeconds);

    // The cheapest bundle of silver.
    co_await bot->Tap("Store");
    co_await RealSeconds(kTransitionSeconds);
    co_await bot->Tap("Pay");
    co_await RealSeconds(0.5);
    round->afterExchange = Wallet::Now();
    co_await bot->Press(Key::Escape);
    co_await RealSeconds(kTransitionSeconds);

    round->afterSkin = co_await Buy(bot, "Skins", std::string(kSkin));
    round->afterUpgrade = co_await Buy(bot, "Upgrades", std::string(kUpgrade));

    co_await bot->Tap("SinglePlayer");
    co_await Until([] {
        const FirstPersonController* character = LocalCharacter();
        return Scenes().ActiveName() == "Gameplay" && character && character->networkedIsGrounded;
    });
    co_await Seconds(1);
    round->characterSkin = LocalCharacter()->Object().name;
    round->hotBarSlots = Inventory::instance()->itemSlots.size();
    round->done = true;
}

Verdict Play(Crew& crew) {
    Verdict verdict;
    const auto fault = [&](bool holds, std::string what) {
        if (!holds)
            verdict.faults.push_back(std::move(what));
    };
    const Member& member = crew.members.front();
    const auto round = std::make_shared<Round>();
    // The first bot is there once the splash has loaded.
    std::ignore = crew.RunUntil([&] { return static_cast<bool>(member.bot); }, 1);
    member.device->Do([&] { member.bot->StartRoutine(Shopping(member.bot, round)); });
    fault(crew.RunUntil([&] { return round->done; }, kShoppingSeconds),
          "The bot did not get round the shops and into the game in time.");
    if (!round->done)
        return verdict;

    const int ladderGold = round->afterLadder.gold - round->start.gold;
    const int ladderSilver = round->afterLadder.silver - round->start.silver;
    fault(ladderGold + ladderSilver > 0 && ladderGold >= 0 && ladderSilver >= 0,
          fmt::format("The ladder's first rung paid {} gold and {} silver.", ladderGold, ladderSilver));
    fault(round->afterExchange.gold == round->afterLadder.gold - kBundleGold &&
              round->afterExchange.silver == round->afterLadder.silver + kBundleSilver,
          fmt::format("The exchange took {} gold for {} silver.",
                      round->afterLadder.gold - round->afterExchange.gold,
                      round->afterExchange.silver - round->afterLadder.silver));
    fault(round->afterSkin.silver == round->afterExchange.silver - kSkinSilver,
          fmt::format("The skin cost {} silver.", round->afterExchange.silver - round->afterSkin.silver));
    fault(round->afterUpgrade.gold == round->afterSkin.gold - kUpgradeGold,
          fmt::format("The upgrade cost {} gold.", round->afterSkin.gold - round->afterUpgrade.gold));
    member.device->Do([&] {
        fault(EquippedSkin() == kSkin, fmt::format("\"{}\" is equipped after the purchase.", EquippedSkin()));
        fault(UpgradeLevel(kUpgrade) == 1, "The hot bar's upgrade is not at level 1.");
    });
    fault(round->characterSkin == fmt::format("Player {}", kSkin),
          fmt::format("The next game's character is \"{}\".", round->characterSkin));
    fault(round->hotBarSlots == 5, fmt::format("The next game's hot bar has {} slots.", round->hotBarSlots));
    return verdict;
}

} // namespace

Scenario StoreScenario() {
    return {.name = "store",
            .about = "In the menu: the ladder's first rung, a bundle of silver, a skin and an upgrade, and "
                     "then the skin and the upgrade in the next game",
            .play = Play,
            .arrange = Arrange,
            .startsAtSplash = true,
            // The store is one player's, in the menu.
            .mostPlayers = 1};
}

} // namespace drennholt
