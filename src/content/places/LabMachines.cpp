/*
 * Gives the lab's machines their behaviour: the sales room's gate, terminal, counter and button,
 * and the computer with its levels, shop and intel. It works on a lab that WireLab has already
 * built, finding spots and readouts by name, so a renamed child there has to be renamed here. Each
 * machine gets its network object, its interaction and its sounds, and its panels go on one shared
 * screen. The managers receive references to those panels and buttons; the computer's pages are
 * siblings under one backdrop, and button presses swap which of them shows.
 */
#include "content/RunHud.h"
#include "content/ui/Controls.h"
#include "content/ui/Panels.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/AnchoredRect.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "game/enemies/EnemyScanManager.h"
#include "game/player/Layers.h"
#include "game/player/interaction/ScreenMessageInteract.h"
#include "game/run/ComputerManager.h"
#include "game/run/SaleManager.h"
#include "game/run/SalesArea.h"
#include "net/session/NetworkObject.h"
#include "platform/localisation/Localisation.h"
#include "platform/localisation/LocalisedLabel.h"

namespace drennholt {

namespace {

using namespace theme;

constexpr SoundSettings kMachineSound{.volume = 0.6f, .range = 10};

/// Looked at and pressed by a player.
void MakeInteractable(SceneObject& object, std::string promptTerm) {
    object.SetLayer(kInteractionLayer);
    object.Add<ScreenMessageInteract>(std::move(promptTerm));
}

/// The same, with a prompt that follows how `owner` stands.
template <typename Owner>
    requires requires(const Owner& owner) { owner.PromptTerm(); }
// The constraint keeps string literals away from this overload. Without it, "Prompts/SalesArea"
// would bind to Owner& as an exact match and be preferred to the version that takes a std::string.
void MakeInteractable(SceneObject& object, Owner& owner) {
    object.SetLayer(kInteractionLayer);
    // Asked for afresh at each call, so the prompt follows the owner's state. The Ref is tested
    // first because the owner may be gone by then, which gives an empty prompt.
    object.Add<ScreenMessageInteract>(
        [held = Ref<Owner>(owner)] { return held ? Translate(held->PromptTerm()) : std::string(); });
}

// Pages start hidden. The home page is made with AddPanel directly, so it is the one left active
// under the computer's backdrop.
Panel AddComputerPage(SceneObject& parent, std::string name, std::string title) {
    Panel page = AddPanel(parent, std::move(name), std::move(title), {560, 0});
    page.root.SetActive(false);
    return page;
}

/// The two buttons under a confirmation's question, decline on the left.
struct Answers {
    Button& decline;
    Button& accept;
};

Answers AddAnswers(SceneObject& body, std::string declineTerm, std::string acceptTerm) {
    SceneObject& buttons = AddRow(body, "Buttons", Placement::Sized(0, kControlHeight));
    // Added before Accept, which is what puts it on the left; both grow, so they share the row's
    // width.
    Button& decline =
        AddButton(buttons, "Decline", std::move(declineTerm), ButtonKind::Plain, Placement::Growing());
    Button& accept =
        AddButton(buttons, "Accept", std::move(acceptTerm), ButtonKind::Primary, Placement::Growing());
    return {decline, accept};
}

void WireSales(SceneObject& lab, SceneObject& screen) {
    SceneObject& saleObject = lab.AddChild("SaleManager");
    saleObject.Add<NetworkObject>();
    saleObject.Add<AudioSource>(kMachineSound).clip = AudioClip::Load("steam_hiss");
    SaleManager& sale = saleObject.Add<SaleManager>();
    sale.openDoorItems = lab.FindChild("SalesGate");
    // The "Figure" label is made by the readout code in WireLab, so the lab must have been through
    // that first.
    sale.textPercentage.emplace_back(lab.FindChild("SalesScreen")->FindChild("Figure")->Get<Label>());

    SceneObject& terminal = *lab.FindChild("SalesTerminal");
    terminal.Add<NetworkObject>();
    MakeInteractable(terminal, "Prompts/SalesArea");
    SalesAreaManager& area = terminal.Add<SalesAreaManager>();
    area.toMoveObject = lab.FindChild("SalesDoor");
    area.moveValue = {0, 2.55f, 0};
    area.audioSource = terminal.Add<AudioSource>(kMachineSound);
    area.audioSource->clip = AudioClip::Load("steam_hiss");
    SceneObject& backdrop = AddBackdrop(screen, "SalesConfirm");
    const Panel panel = AddPanel(backdrop, "Panel", "Sales/Title", {520, 0});
    AddText(panel.body, "Question", "Sales/Question");
    const Answers answers = AddAnswers(panel.body, "Sales/Decline", "Sales/Accept");
    area.declineButton = answers.decline;
    area.acceptButton = answers.accept;
    // The backdrop and not the panel, so that hiding it takes the question away along with
    // whatever is behind it.
    area.panelComputer = backdrop;

    // With the box below, this covers x 12.89 to 13.83, y 0.1 to 1.05 and z -1.8 to -0.2 in the
    // lab's coordinates. For y: 0.95 - 0.375 gives the middle, 0.575, and half of 0.95 goes to
    // either side.
    SceneObject& counter = lab.AddChild("SaleCounter", {13.48f, 0.95f, -1});
    // Just before the counter's own front and over its top, so that the eyes meet it wherever they see the
    // counter's middle; the counter itself would stand in their way.
    counter.Add<BoxCollider>(Vec3(0.94f, 0.95f, 1.6f), Vec3(-0.12f, -0.375f, 0));
    counter.Add<NetworkObject>();
    SaleAreaInteract& deposit = counter.Add<SaleAreaInteract>();
    MakeInteractable(counter, deposit);
    // Three spots in a row at z -1.45, -1 and -0.55 of the lab, at height 1.2, which is 0.15 over
    // the top of the box.
    for (const float z : {-0.45f, 0.0f, 0.45f})
        deposit.saleAreaSpawns.emplace_back(counter.AddChild("Spawn", {0.1f, 0.25f, z}));

    SceneObject& button = *lab.FindChild("SalesButton");
    button.Add<NetworkObject>();
    MakeInteractable(button, "Prompts/SaleButton");
    ButtonmoveMultiplayer& press = button.Add<ButtonmoveMultiplayer>();
    press.isSalesButton = true;
    // The object that is pressed is also the one that moves.
    press.toMoveObject = button;
    press.moveValue = {0, -0.03f, 0};
    press.duration = 0.15f;
    press.audioSource = button.Add<AudioSource>(kMachineSound);
    press.interactionSound = AudioClip::Load("ui_click");
}

void WireShop(SceneObject& lab, SceneObject& parent, const Panel& home) {
    SceneObject& shopObject = parent.AddChild("Shop");
    shopObject.Add<NetworkObject>();
    ShopManager& shop = shopObject.Add<ShopManager>();
    // Dearer than they resell for: the flashlight, the bat and the walkie-talkie.
    shop.itemsOnSale = {{0, "Flashlight", "Flashlight", "Item.Flashlight", 40},
                        {1, "BaseballBat", "Baseball Bat", "Item.BaseballBat", 60},
                        {2, "WalkieTalkie", "Walkie-Talkie", "Item.WalkieTalkie", 30}};
    const Panel list = AddComputerPage(parent, "ShopList", "Shop/Title");
    // Rows are made once, from what itemsOnSale holds now, so the list has to be filled before
    // this loop; an item added later would have no row.
    for (const ShopItem& item : shop.itemsOnSale) {
        Button& row = AddButton(list.body, item.itemCode, "", ButtonKind::Plain);
        // The button is made with an empty term because its caption is put together from the item.
        row.Object().FindChild("Caption")->Get<Label>()->SetText(ShopRowText(item));
        shop.BindRow(row, item);
    }
    // shopPanel is set only further down. That works because the handler reads it when the button
    // is pressed, not when it is connected.
    AddButton(list.body, "Back", "Computer/Back").clicked.Connect(&shop, [&shop, home = Ref(home.root)] {
        shop.shopPanel->SetActive(false);
        home->SetActive(true);
    });
    const Panel confirm = AddComputerPage(parent, "ShopConfirm", "Shop/Title");
    shop.descriptionBuy =
        AddText(confirm.body, "Description", "ShopConfirmationMessage").Object().Get<LocalisedLabel>();
    const Answers answers = AddAnswers(confirm.body, "Computer/Decline", "Computer/Buy");
    shop.declinePurchase = answers.decline;
    shop.acceptPurchase = answers.accept;
    shop.shopPanel = list.root;
    shop.purchasePanel = confirm.root;
    // Not positional, unlike the sources that use kMachineSound.
    shop.shopAudio = shopObject.Add<AudioSource>(SoundSettings{.positional = false});
    shop.purchaseBeep = AudioClip::Load("scanner_sum");
    // Two spots one metre apart. They share a name, so the list is what tells them apart, not
    // FindChild.
    for (const float x : {2.7f, 3.7f})
        shop.boughtItemSpawnPosition.emplace_back(lab.AddChild("Delivery", {x, 0.4f, -3.9f}));
    AddButton(home.body, "Shop", "Computer/Shop").clicked.Connect(&shop, [&shop, home = Ref(home.root)] {
        home->SetActive(false);
        shop.shopPanel->SetActive(true);
    });
}

/// One page of the intel, for the row of the list with the same index.
struct IntelPage {
    std::string_view term;
    std::string_view icon;
};
/// The kinds whose codes name no class of their own take the spare rows: the bacteria is the clump, the
/// scratcher the duller, the statue the faceling and the ceiling hider the spider.
constexpr std::array<IntelPage, 9> kIntelPages{{{"Bacteria", "enemy-bacteria"},
                                                {"BoneThief", "enemy-bone-thief"},
                                                {"Scratcher", "enemy-scratcher"},
                                                {"Hound", "enemy-hound"},
                                                {"Smiler", "enemy-smiler"},
                                                {"Statue", "enemy-statue"},
                                                {"CeilingHider", "enemy-ceiling-hider"},
                                                {"Partygoer", "enemy-partygoer"},
                                                {"SkinStealer", "enemy-skin-stealer"}}};
constexpr float kIntelPicture = 150;
constexpr float kIntelButtonWidth = 240;

void WireIntel(SceneObject& computerObject, SceneObject& backdrop, const Panel& home) {
    EnemyScanManager& scan = computerObject.Add<EnemyScanManager>();
    // The manager needs the home page as well, since opening the intel and going back are left to
    // it, not to handlers here as in the shop.
    scan.mainComputerPanel = home.root;
    AddButton(home.body, "Intel", "Computer/Intel").clicked.Connect(&scan, &EnemyScanManager::OpenEnemyPanel);

    const Panel list = AddComputerPage(backdrop, "IntelList", "Intel/Title");
    const Panel detail = AddComputerPage(backdrop, "IntelPage", "Intel/Title");
    scan.enemyNamesPanel = list.root;
    scan.enemyDetailPanel = detail.root;
    // Two to a row, so that all nine fit on a phone's screen; only those met take a cell.
    SceneObject& kinds = AddRect(list.body, "Kinds");
    // Two cells of 240 and a gap fit in a page 560 wide; three would need 720 before any gaps.
    kinds.Add<Grid>(Vec2(kIntelButtonWidth, kControlHeight), kGap);
    for (std::size_t i = 0; i < kIntelPages.size(); ++i) {
        // The hound, at index 3, gets "Intel/Hound/Name" for its button and heading and
        // "Intel/Hound/Advice" for its text.
        const std::string term = "Intel/" + std::string(kIntelPages[i].term);
        Button& button = AddButton(kinds, std::string(kIntelPages[i].term), term + "/Name");
        // Shown once the kind has been met.
        button.Object().SetActive(false);

        // All nine rows sit in the one detail page, and are out of sight for now only because that
        // page is hidden.
        SceneObject& page = AddRow(detail.body, std::string(kIntelPages[i].term));
        AddIcon(page, "Picture", Icon(kIntelPages[i].icon), kIntelPicture, kWhite);
        SceneObject& words = AddColumn(page, "Words", Placement::Growing(), kSmallGap);
        AddText(words, "Name", term + "/Name", kCaption);
        AddText(words, "Advice", term + "/Advice");
        // The index ties the button, the page and the code together, so kIntelPages has to keep
        // the order of kDefaultCodes.
        scan.entries[i] = {button, page, std::string(EnemyScanManager::kDefaultCodes[i])};
    }
    // Neither back button is connected here; both are only handed to the manager.
    scan.backButton = AddButton(list.body, "Back", "Intel/Back");
    scan.backButton2 = AddButton(detail.body, "Back", "Intel/Back");
}

void WireComputer(SceneObject& lab, SceneObject& screen) {
    SceneObject& computerObject = *lab.FindChild("Computer");
    computerObject.Add<NetworkObject>();
    ComputerManager& computer = computerObject.Add<ComputerManager>();
    MakeInteractable(computerObject, computer);
    computer.audioS = computerObject.Add<AudioSource>(kMachineSound);
    computer.audioClick = AudioClip::Load("ui_click");
    // A second source on the same object, beside the hum from WireLab, so that the refusal has its
    // own clip and the fields, not a lookup by type, tell the sources apart.
    computer.declineBeep = computerObject.Add<AudioSource>(kMachineSound);
    computer.declineBeep->clip = AudioClip::Load("ui_error");
    SceneObject& levelScreen = *lab.FindChild("LevelScreen");
    // WireLab named each line with RoomLevelName, so the same call finds it again. Label i has to
    // belong to kLevels[i].
    for (std::size_t index = 0; index < computer.levelLabels.size(); ++index)
        computer.levelLabels[index] =
            levelScreen.FindChild(RoomLevelName(ComputerManager::kLevels[index].level));

    SceneObject& backdrop = AddBackdrop(screen, "Computer");
    computer.panelComputer = backdrop;
    const Panel home = AddPanel(backdrop, "Home", "Computer/Title", {560, 0});
    computer.mainPanel = home.root;
    AddButton(home.body, "Levels", "Computer/Levels", ButtonKind::Primary)
        .clicked.Connect(&computer, [&computer] { computer.OpenLevelChoose(true); });

    const Panel levels = AddComputerPage(backdrop, "Levels", "Computer/Levels");
    computer.levelSelectPanel = levels.root;
    for (const ComputerManager::LevelChoice& choice : ComputerManager::kLevels) {
        Button& row = AddButton(levels.body, std::string(choice.name), "");
        // A level that costs nothing shows its name alone; one that costs 50 has " - $ 50" after
        // it.
        row.Object().FindChild("Caption")->Get<Label>()->SetText(
            choice.cost ? fmt::format("{} - $ {}", choice.name, choice.cost) : std::string(choice.name));
        // The level is captured by value, so each row keeps its own.
        row.clicked.Connect(&computer, [&computer, level = choice.level] { computer.SelectLevel(level); });
    }
    AddButton(levels.body, "Back", "Computer/Back").clicked.Connect(&computer, [&computer] {
        computer.OpenLevelChoose(false);
    });

    const Panel confirm = AddComputerPage(backdrop, "Confirm", "Computer/Levels");
    computer.panelConfirm = confirm.root;
    computer.levelText =
        AddText(confirm.body, "Text", "PortalConfirmationMessage").Object().Get<LocalisedLabel>();
    const Answers answers = AddAnswers(confirm.body, "Computer/Decline", "Computer/Accept");
    computer.declineButton = answers.decline;
    computer.acceptButton = answers.accept;

    // Both calls add a button to the home page, so their place here sets its order: Levels, Shop,
    // Intel, Exit.
    WireShop(lab, backdrop, home);
    WireIntel(computerObject, backdrop, home);
    AddButton(home.body, "Exit", "Computer/Exit", ButtonKind::Danger)
        .clicked.Connect(&computer, &ComputerManager::ClosePanel);
}

} // namespace

void WireLabMachines(SceneObject& lab, const PlayerHud& /*hud*/) {
    SceneObject& screen = AddScreen("LabScreens", kMenuLayer);
    WireSales(lab, screen);
    WireComputer(lab, screen);
}

} // namespace drennholt
