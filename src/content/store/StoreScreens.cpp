/*
 * Builds the menu's skin shop, upgrade shop, store, daily rewards and offer pop-up, and connects
 * them to the game classes that run them. Each Wire function makes a screen, adds the running
 * component to the screen itself, and stores the labels, images and buttons in that component's
 * fields. The parts that open and close are children of the screen and start inactive. The menu
 * receives them through its own fields, except for the offer's. The result is set inside the
 * World().Wire callback and read after it, so the callback has to have run by then.
 */
#include "content/store/StoreScreens.h"

#include "content/ui/Controls.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/DataNode.h"
#include "engine/model/Model.h"
#include "engine/scene/Device.h"
#include "engine/ui/KeyShortcut.h"
#include "engine/ui/NeedsPointer.h"
#include "engine/ui/Stack.h"
#include "game/menu/ImageAnimator.h"
#include "game/menu/LinkHandler.h"
#include "game/menu/OutsideLinks.h"
#include "game/store/StoreText.h"
#include "platform/localisation/Localisation.h"
#include "platform/localisation/LocalisedLabel.h"

#include <optional>

namespace drennholt {

namespace {

using namespace theme;

// Above the menu, in the order in which they can open over one another.
constexpr int kShopLayer = kMenuLayer + 1;
// Above the shops, because a purchase there that fails for want of coins opens the store over
// them.
constexpr int kStoreLayer = kMenuLayer + 2;
constexpr int kDailyLayer = kMenuLayer + 3;

constexpr float kCoinSize = 24;
constexpr float kLargeCoinSize = 160;
constexpr int kTilesInRow = 2;
constexpr float kShopWidth = 540;
constexpr float kDetailWidth = 440;
constexpr float kUpgradesWidth = 760;
constexpr float kUpgradeNoteWidth = 400;
// Shared by the mark in each upgrade row and the one Buy button that moves onto it, so that the
// two match in size.
constexpr Vec2 kBuyButtonSize{150, 52};
/// Just tall enough for the silver bundles.
constexpr Vec2 kStoreSize{820, 484};
/// Frames a second of the turning coin, which rests most of them.
constexpr float kTurningCoinFrameRate = 12;

Sprite GoldCoin() {
    return Icon("reward_gold");
}

Sprite SilverCoin() {
    return Icon("reward_silver");
}

/// The gold coin at rest for a while, then turning once about its upright axis: the frames of a flip-book.
std::vector<Sprite> TurningGoldCoin() {
    // With the five frames of the turn this makes 15. At 12 frames a second the coin rests for
    // about 0.83 s and turns for about 0.42 s, 1.25 s in all.
    constexpr int kRestingFrames = 10;
    std::vector<Sprite> frames(kRestingFrames, GoldCoin());
    // The drawings run 1, 2, 3 and back 2, 1, so three of them fill five frames and the turn ends
    // next to the resting coin without a jump.
    for (const char* turn : {"reward_gold_turn1", "reward_gold_turn2", "reward_gold_turn3",
                             "reward_gold_turn2", "reward_gold_turn1"})
        frames.push_back(Icon(turn));
    return frames;
}

/// A page that slides in over the set: it starts closed, and frees the mouse while it is open.
SceneObject& AddSlidingPage(SceneObject& screen, Ref<SceneObject>& panel, Ref<AnchoredRect>& page) {
    SceneObject& made = AddRect(screen, "Page");
    // On the page itself and not on the screen, so that it counts only while the page is active.
    made.Add<NeedsPointer>();
    made.SetActive(false);
    // Both of the caller's fields refer to the same object, once as a whole and once as its
    // rectangle.
    panel = made;
    page = *made.Get<AnchoredRect>();
    return made;
}

/// Closes by its button and by Escape.
void OnClose(Button& close, MenuController& menu, void (MenuController::*action)()) {
    // `action` is copied, since the parameter ends with this call. `menu` is held by reference, so
    // the controller must still exist whenever the button is clicked.
    close.clicked.Connect(&menu, [&menu, action] { (menu.*action)(); });
    close.Object().Add<KeyShortcut>(Key::Escape);
}

/// Along one side of the screen, from top to bottom.
Placement AlongSide(Vec2 side, float width) {
    // The anchors share one x, so the width is fixed, and span the full height, so the negative
    // height leaves a margin above and below. With x = 1 the right edge sits one margin in from
    // the right of the screen; with x = 0 the left edge does the same on the left.
    return {.anchorMin = {side.x, 0},
            .anchorMax = {side.x, 1},
            .pivot = side,
            .anchoredPosition = {side.x == 0 ? kMargin : -kMargin, 0},
            .size = {width, -2 * kMargin}};
}

// The skins

void AddSkinTile(SceneObject& row, SkinDefinition& skin, SkinManagerMenu& shop) {
    // The term stays empty because the caption is filled from the skin below. The code names the
    // object.
    Button& tile = AddButton(row, skin.code, "", ButtonKind::Plain, Placement::Growing());
    tile.Object().Get<Row>()->alignment = anchor::kLeft;
    // The tile reads as the detail panel does, in the player's language.
    Label& caption = *tile.Object().GetInChildren<Label>();
    // The term and the fallback are copied, so a later change of language does not depend on the
    // skin definition. Only the caption is held by reference.
    const auto name = [&caption, term = skin.displayNameTerm, fallback = skin.displayNameFallback] {
        caption.SetText(LocalizedOr(term, fallback));
    };
    // The signal covers later changes only, so the first text is set here.
    name();
    Service<Localisation>().languageChanged.Connect(&caption, name);
    // A long name wraps, and leaves the price its room.
    caption.Object().Get<AnchoredRect>()->grow = 1;
    caption.alignment = anchor::kLeft;
    // Left out of the layout, so it frames the whole tile instead of taking a place in the row. It
    // starts with the sprite and colour that the shop is given as `unselectedImage`.
    skin.backgroundSelector =
        &AddImage(tile.Object(), "Selector", kEdge, PlateEdge(), {.ignoresLayout = true});
    // The coin and the price are made empty, and the skin keeps a pointer to the object that holds
    // both.
    SkinPriceObject& price = tile.Object().Add<SkinPriceObject>();
    price.currencyImage = &AddIcon(tile.Object(), "Coin", {}, kCoinSize);
    price.currencyValue = &AddText(tile.Object(), "Price", "", kFigure.Sized(18));
    skin.priceObject = &price;
    // The skin is picked by a copied code, not by a reference into the vector of definitions.
    tile.clicked.Connect(&shop, [&shop, code = skin.code] { shop.SelectSkinInShop(code); });
}

// Loads a hidden model for each entry of the skin data and links it to the skins with the same
// code. An entry that matches no skin still leaves its model under the stand, a skin with no entry
// keeps its preview field as it was, and of two entries with one code the later wins.
void AddPreviews(SceneObject& stand, std::vector<SkinDefinition>& skins) {
    for (const DataNode& node : DataNode::Load("data/skins.yaml").Items()) {
        const auto code = node.Get<std::string>("code");
        SceneObject& model = World().Create(code);
        model.SetParent(&stand, false);
        Model::Load(node.Get<std::string>("model"))->AddTo(model);
        model.SetActive(false);
        for (SkinDefinition& skin : skins)
            if (skin.code == code)
                skin.menuPreviewObject = model;
    }
}

// The upgrades

UpgradeObject& AddUpgradeRow(SceneObject& list, const UpgradeDefinition& upgrade) {
    SceneObject& card = AddCard(list, upgrade.code);
    Button& select = card.Add<Button>();
    // The button sits on the card itself, so the card's image has to take pointers for a press
    // anywhere on it to count.
    card.Get<Image>()->catchesPointers = true;
    UpgradeObject& row = card.Add<UpgradeObject>(upgrade.code);
    SceneObject& middle = AddColumn(card, "Level", Placement::Growing(), kSmallGap);
    // The upgrade's code serves as the term of this label as well as the name of the card.
    AddText(middle, "Name", upgrade.code, kBody.Aligned(anchor::kLeft));
    row.upgradeSlider = &AddBar(middle, "Bar");
    row.upgradeCurrencyImage = &AddIcon(card, "Coin", {}, kCoinSize);
    // A fixed width, so that the prices and the marks after them line up from row to row however
    // long the number is.
    row.upgradePrice = &AddText(card, "Price", "", kFigure.Sized(20), Placement::Sized(96, 0));
    // An invisible space of the button's size. It keeps room in the row for the page's single Buy
    // button, which is placed over it.
    row.positionBuy =
        &AddImage(card, "BuyHere", kClear, {}, Placement::Sized(kBuyButtonSize.x, kBuyButtonSize.y));
    (void)select;
    return row;
}

// The store

void AddExchange(SceneObject& page, SilverShop& exchange) {
    AddText(page, "Note", "Store/ExchangeNote", kBody.Colored(kFaded));
    SceneObject* row = nullptr;
    for (std::size_t index = 0; index < SilverShop::kBundles.size(); ++index) {
        // Starts a row at index 0, 3, 6 and so on, so `row` is set before its first use. Five
        // bundles, for instance, would make a row of three and a row of two.
        if (index % 3 == 0)
            row = &AddRow(page, "Bundles", Placement::Sized(0, 116));
        const SilverShop::Bundle bundle = SilverShop::kBundles[index];
        SceneObject& card =
            AddColumn(*row, fmt::format("Buy{}Silver", bundle.silver), Placement::Growing(), kSmallGap);
        card.Add<Image>(kRaised, Plate());
        card.Get<Column>()->padding = Vec2(kSmallGap);
        SceneObject& silver = AddRow(card, "Silver", {}, kSmallGap);
        silver.Get<Row>()->alignment = anchor::kCenter;
        AddIcon(silver, "Coin", SilverCoin(), kCoinSize);
        // The amount is a number and not a term to look up, so the label is made with an empty
        // term and set directly.
        AddText(silver, "Amount", "", kFigure.Sized(22)).SetText(fmt::format("{}", bundle.silver));
        Button& buy = AddButton(card, "Pay", "", ButtonKind::Primary);
        // AddButton has already made the caption, so the coin has to be moved to the front to
        // stand before the price.
        AddIcon(buy.Object(), "Coin", GoldCoin(), kCoinSize, kWhite).Object().SetSiblingIndex(0);
        buy.Object().GetInChildren<Label>()->SetText(fmt::format("{}", bundle.gold));
        // Each button keeps its own copy of the bundle. Buy is called on the class, so `exchange`
        // serves only as the first argument of the connection.
        buy.clicked.Connect(&exchange, [bundle] { SilverShop::Buy(bundle); });
    }
}

void AddLadder(SceneObject& body, RewardAdSystem& ladder) {
    AddText(body, "Note", "Store/DailyNote", kBody.Colored(kFaded));
    ladder.resetTimerText = &AddText(body, "Timer", "", kFigure.Sized(32));
    SceneObject& slots = AddRow(body, "Slots", Placement::Sized(0, 120), kSmallGap);
    // The ladder's arrays are filled by slot number, so each of them needs room for `kSlots`
    // entries.
    for (int slot = 0; slot < reward_ladder::kSlots; ++slot) {
        SceneObject& card = AddColumn(slots, fmt::format("Slot{}", slot), Placement::Growing(), kSmallGap);
        card.Get<Column>()->alignment = anchor::kCenter;
        ladder.backgroundImages[slot] = &card.Add<Image>(kRaised, Plate());
        // Slots count from 0 and days from 1, with two digits: slot 0 reads "01" and slot 9 would
        // read "10".
        AddText(card, "Day", "", kCaption.Aligned(anchor::kCenter)).SetText(fmt::format("{:02}", slot + 1));
        ladder.rewardImages[slot] = &AddIcon(card, "Coin", {}, 36);
        ladder.rewardValues[slot] = &AddText(card, "Amount", "", kFigure.Sized(22).Aligned(anchor::kCenter));
    }
    ladder.rewardButton = &AddButton(body, "Collect", "Store/Collect", ButtonKind::Primary);
    ladder.silverCoinSprite = SilverCoin();
    ladder.goldCoinSprite = GoldCoin();
    // The plate stays the same and only the colour differs. The unrewarded look is the one that
    // the slots are built with above.
    ladder.rewardedImage = {Plate(), kAmber.WithAlpha(0.35f)};
    ladder.unrewardedImage = {Plate(), kRaised};
}

} // namespace

SkinManagerMenu& WireSkinShop(MenuController& menu, SceneObject* previewStand) {
    SkinManagerMenu* made = nullptr;
    World().Wire([&] {
        SceneObject& screen = AddScreen("SkinShop", kShopLayer);
        SceneObject& page = AddSlidingPage(screen, menu.skinPanel, menu.skinPageObject);
        // The employee stands on the left of the skin view.
        const Panel list = AddPanel(page, "Skins", "Store/Skins", AlongSide(anchor::kRight, kShopWidth));
        OnClose(AddCloseButton(list), menu, &MenuController::CloseSkinPanel);
        SceneObject& tiles = AddList(list.body, "Tiles");

        // On the screen and not on the page, so closing the page does not deactivate the shop.
        SkinManagerMenu& shop = screen.Add<SkinManagerMenu>();
        // Loaded into the shop before the tiles are made, because the tiles and the previews write
        // their pointers into these very definitions. Loading them again later would lose the
        // selectors, prices and preview models.
        shop.builtInSkinDefinitions = SkinDefinition::Load();
        SceneObject* row = nullptr;
        for (std::size_t index = 0; index < shop.builtInSkinDefinitions.size(); ++index) {
            // Two tiles to a row, so three skins take two rows. Index 0 starts the first, which
            // sets `row` before it is used.
            if (index % kTilesInRow == 0)
                row = &AddRow(tiles, "Row", Placement::Sized(0, kControlHeight));
            AddSkinTile(*row, shop.builtInSkinDefinitions[index], shop);
        }
        // The stand is optional. Without it no models are loaded and the preview fields are left
        // alone.
        if (previewStand)
            AddPreviews(*previewStand, shop.builtInSkinDefinitions);

        const Panel detail = AddPanel(
            page, "Detail", "", Placement::At(anchor::kBottomLeft, {kMargin, kMargin}, {kDetailWidth, 0}));
        // Held by its bottom left corner, so a longer description raises the top edge and leaves
        // the margin below as it is.
        detail.root.Get<AnchoredRect>()->pivot = anchor::kBottomLeft;
        shop.panelItemDetail = detail.root;
        // The panel was made without a title term because its title label shows the name of the
        // item.
        shop.itemName = &detail.title;
        shop.itemDescription = &AddText(detail.body, "Description", "", kBody.Colored(kFaded));
        shop.buyButton = &AddButton(detail.body, "Buy", "Store/Buy", ButtonKind::Primary);
        shop.buyButton->Object().Add<KeyShortcut>(Key::Enter);
        shop.selectedImage = {PlateEdge(), kAmber};
        shop.unselectedImage = {PlateEdge(), kEdge};
        shop.goldSprite = GoldCoin();
        shop.silverSprite = SilverCoin();
        made = &shop;
    });
    return *made;
}

UpgradeManager& WireUpgradeShop(MenuController& menu) {
    UpgradeManager* made = nullptr;
    World().Wire([&] {
        SceneObject& screen = AddScreen("UpgradeShop", kShopLayer);
        SceneObject& page = AddSlidingPage(screen, menu.upgradePanel, menu.upgradePageObject);
        // Made before the list, since the rows are built from the definitions that it holds and
        // are then stored in it.
        UpgradeManager& shop = screen.Add<UpgradeManager>();
        shop.upgradeDefinitions = UpgradeDefinition::Load();

        const Panel list =
            AddPanel(page, "Upgrades", "Store/Upgrades", AlongSide(anchor::kRight, kUpgradesWidth));
        OnClose(AddCloseButton(list), menu, &MenuController::CloseUpgradePanel);
        SceneObject& balances = AddRow(list.header, "Balances", Placement::Sized(0, 0), kSmallGap);
        // The balances are added after the close button, so their place in the header, the third
        // counting from 0, is set by hand.
        balances.SetSiblingIndex(2);
        AddIcon(balances, "SilverCoin", SilverCoin(), kCoinSize);
        shop.silverUIText = &AddText(balances, "Silver", "", kFigure.Sized(20));
        AddIcon(balances, "GoldCoin", GoldCoin(), kCoinSize);
        shop.goldUIText = &AddText(balances, "Gold", "", kFigure.Sized(20));

        SceneObject& rows = AddList(list.body, "Rows");
        // Added to the parent of the entries, which is the scrolling window, so it marks the
        // visible part of the list and does not move with the rows.
        shop.limitPlace = &AddImage(*rows.Parent(), "Limit", kClear, {}, {.ignoresLayout = true});
        // One row for each definition, pushed in the same order, so a row and its definition share
        // an index.
        for (const UpgradeDefinition& upgrade : shop.upgradeDefinitions)
            shop.upgradeButtons.push_back(&AddUpgradeRow(rows, upgrade));

        const Panel detail =
            AddPanel(page, "Detail", "Store/Upgrades",
                     Placement::At(anchor::kBottomLeft, {kMargin, kMargin}, {kUpgradeNoteWidth, 0}));
        detail.root.Get<AnchoredRect>()->pivot = anchor::kBottomLeft;
        shop.descriptionText = &AddText(detail.body, "Description", "", kBody.Colored(kFaded));

        // A single button serves all the rows. It belongs to the page and is made after the
        // panels, so it lies over the list and is not tied to one row.
        Button& buy = AddButton(page, "Buy", "Store/Buy", ButtonKind::Primary,
                                Placement::At(anchor::kBottomLeft, {}, kBuyButtonSize));
        // Moves by its middle, to the mark on the selected row.
        buy.Object().Get<AnchoredRect>()->ignoresLayout = true;
        buy.Object().Get<AnchoredRect>()->pivot = anchor::kCenter;
        buy.Object().Add<KeyShortcut>(Key::Enter);
        shop.buyButton = &buy;
        shop.silverSprite = SilverCoin();
        shop.goldSprite = GoldCoin();
        shop.beepSound = &screen.Add<AudioSource>();
        shop.beepClip = AudioClip::Load("ui_click");
        made = &shop;
    });
    return *made;
}

Store WireStore(MenuController& menu) {
    // `Store` consists of references, so it can be neither made empty nor assigned later. The
    // optional lets the callback construct it once both parts exist.
    std::optional<Store> made;
    World().Wire([&] {
        SceneObject& screen = AddScreen("Store", kStoreLayer);
        SceneObject& backdrop = AddBackdrop(screen, "Backdrop");
        backdrop.SetActive(false);
        const Panel store = AddPanel(backdrop, "Panel", "Store/Title", kStoreSize);
        // The menu gets the dimming backdrop and the panel inside it as separate objects. Only the
        // backdrop is inactive, and it hides the panel with it.
        menu.panelStore = backdrop;
        menu.objectStore = store.root;
        OnClose(AddCloseButton(store), menu, &MenuController::CloseStore);
        SilverShop& exchange = screen.Add<SilverShop>();

        SceneObject& tabRow = AddRow(store.body, "Tabs");
        Button& goldTab = AddButton(tabRow, "GoldTab", "Store/Gold", ButtonKind::Plain, Placement::Growing());
        Button& silverTab =
            AddButton(tabRow, "SilverTab", "Store/Silver", ButtonKind::Plain, Placement::Growing());
        AddIcon(goldTab.Object(), "Coin", GoldCoin(), kCoinSize).Object().SetSiblingIndex(0);
        AddIcon(silverTab.Object(), "Coin", SilverCoin(), kCoinSize).Object().SetSiblingIndex(0);
        // The tabs switch nothing themselves. They ask the menu, which is given both pages below.
        goldTab.clicked.Connect(&menu, [&menu] { menu.OpenGold(); });
        silverTab.clicked.Connect(&menu, [&menu] { menu.OpenSilver(); });

        // The gold page says less than the silver one, so a large coin stands beside its words.
        SceneObject& gold = AddColumn(store.body, "Gold", Placement::Growing());
        SceneObject& about = AddRow(gold, "About", Placement::Growing(), kGap);
        // What the daily rewards pay glints at the player.
        Image& coin = AddIcon(about, "TurningCoin", GoldCoin(), kLargeCoinSize, kWhite);
        auto& turning = coin.Object().Add<ImageAnimator>();
        turning.targetImage = coin;
        turning.sprites = TurningGoldCoin();
        turning.frameRate = kTurningCoinFrameRate;
        SceneObject& words = AddColumn(about, "Words", Placement::Growing(), kSmallGap);
        AddText(words, "Title", "Store/GoldTitle", kHeading);
        AddText(words, "Note", "Store/GoldNote", kBody.Colored(kFaded));
        // The ladder is the menu's rewards page, which takes the whole screen.
        AddButton(gold, "OpenDaily", "Store/OpenDaily", ButtonKind::Primary).clicked.Connect(&menu, [&menu] {
            // The rewards page has a screen of its own on a higher layer, so without this the
            // store would stay open beneath it.
            menu.CloseStore();
            menu.ShowAdsMenu();
        });
        SceneObject& silver = AddColumn(store.body, "Silver", Placement::Growing());
        AddExchange(silver, exchange);
        menu.goldPanel = gold;
        menu.silverPanel = silver;
        // Both pages grow to fill the same body, so one has to start hidden. The gold page is the
        // one left active.
        silver.SetActive(false);

        SceneObject& dailyScreen = AddScreen("DailyRewards", kDailyLayer);
        SceneObject& dailyBackdrop = AddBackdrop(dailyScreen, "Backdrop");
        // The main page is away while it shows, so the backdrop would only dim the set.
        dailyBackdrop.Get<Image>()->color = kClear;
        dailyBackdrop.SetActive(false);
        const Panel daily = AddPanel(dailyBackdrop, "Panel", "Store/Daily", {720, 0});
        menu.adsPanel = dailyBackdrop;
        menu.adsObject = daily.root;
        OnClose(AddCloseButton(daily), menu, &MenuController::HideAdsMenu);
        // On the screen and not on the backdrop, so hiding the page does not deactivate the
        // ladder.
        RewardAdSystem& ladder = dailyScreen.Add<RewardAdSystem>();
        AddLadder(daily.body, ladder);
        made.emplace(exchange, ladder);
    });
    return *made;
}

OffersPopUpSystem& WirePcOffer() {
    OffersPopUpSystem* made = nullptr;
    World().Wire([&] {
        SceneObject& screen = AddScreen("PcOffer", kPopupLayer);
        SceneObject& backdrop = AddBackdrop(screen, "Backdrop");
        const Panel offer = AddPanel(backdrop, "Panel", "Store/PcTitle", {560, 0});
        AddText(offer.body, "Note", "Store/PcNote", kBody.Colored(kFaded));
        // Without a store page to go to, the pop-up only tells of the edition.
        if (const std::string& address = Service<OutsideLinks>().steam; !address.empty()) {
            Label& link =
                AddText(offer.body, "Link", "Store/PcLink", kBody.Colored(kAmber).Aligned(anchor::kCenter));
            // The address is a parameter of the localised text, so each translation can put it
            // where it suits.
            link.Object().Get<LocalisedLabel>()->SetParameter("address", address);
            link.Object().Add<Button>();
            link.Object().Add<LinkHandler>().textMeshPro = link;
        }
        // Made after the link, so it comes below it in the panel. OnClose takes only actions of
        // the `MenuController`, so this button gets its Escape key and its connection by hand.
        Button& close = AddButton(offer.body, "Close", "Store/Close");
        close.Object().Add<KeyShortcut>(Key::Escape);
        backdrop.Add<NeedsPointer>();
        backdrop.SetActive(false);
        OffersPopUpSystem& popUp = screen.Add<OffersPopUpSystem>();
        popUp.steamOffer = backdrop;
        popUp.steamBody = offer.root;
        close.clicked.Connect(&popUp, &OffersPopUpSystem::CloseSteamPopup);
        made = &popUp;
    });
    return *made;
}

} // namespace drennholt
