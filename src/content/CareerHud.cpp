/*
 * Builds the contracts popup of a run, the button that opens it and the XP toast. The code lays
 * out the objects and hands them to the panel and notification components, which work with them
 * afterwards; figures and contract texts therefore start empty. The panel component sits on the
 * button's holder, beside the popup and not inside it, so switching the popup's root off leaves
 * the component's own object on.
 */
#include "content/CareerScreens.h"
#include "content/ui/Controls.h"
#include "content/ui/Hud.h"
#include "engine/ui/KeyShortcut.h"
#include "game/career/contracts/CompanyContractsManagerLinker.h"
#include "game/career/screens/CompanyContractsGameplayPanelUI.h"
#include "game/career/screens/CompanyGameplayCxpNotificationUI.h"

#include <fmt/format.h>

namespace drennholt {

namespace {

using namespace theme;

constexpr int kRows = 4;
constexpr Key kContractsKey = Key::J;
constexpr float kToastY = -186;

// The index counts from 0 and the names from 1, so index 0 makes "Contract1". The slot receives
// the row's root alone; the texts, icons and bar under it are not handed over separately, so take
// care when renaming them.
void AddRowOf(SceneObject& list, CompanyContractsGameplayPanelUI& panel, int index) {
    SceneObject& row = AddCard(list, fmt::format("Contract{}", index + 1), Placement::Sized(0, 76));
    SceneObject& middle = AddColumn(row, "Middle", Placement::Growing(), 2);
    AddText(middle, "MissionTitle", "", kHeading.Sized(18).Aligned(anchor::kLeft));
    AddText(middle, "MissionDescription", "", kCaption.Sized(14).Aligned(anchor::kLeft));
    SceneObject& status = AddRow(middle, "Status", {}, kSmallGap);
    AddText(status, "ProgressText", "", kCaption.Sized(13), Placement::Sized(130, 0));
    AddBar(status, "Progress", Placement::Growing());
    SceneObject& rewards = AddColumn(row, "Rewards", Placement::Sized(96, 0), 2);
    // The first pair makes a "SilverQuantityLine" that holds "SilverImage" and "SilverQuantity".
    // The icons get no sprite here; the panel is given the two reward sprites in WireRunCareer.
    for (const auto& [icon, text] :
         {std::pair{"SilverImage", "SilverQuantity"}, {"CxpImage", "CxpQuantity"}}) {
        SceneObject& line = AddRow(rewards, fmt::format("{}Line", text), {}, 4);
        AddIcon(line, icon, {}, 20, kWhite);
        AddText(line, text, "", kFigure.Sized(16));
    }
    panel.dailySlots.push_back({.root = row});
}

} // namespace

void WireRunCareer(SceneObject& hudScreen) {
    // The contracts' button, for both hands; it stays clear of the condition in the corner.
    SceneObject& holder = hudScreen.AddChild("Contracts");
    // The touch button itself is given no key. The keyboard goes through the KeyShortcut on the
    // same object, and the key cap must show that same key.
    Button& open = AddTouchButton(holder, "OpenContracts", Key::None, Icon("check"), anchor::kTopLeft,
                                  {kMargin + 30, -160}, 60);
    open.Object().Add<KeyShortcut>(kContractsKey);
    AddKeyCap(open.Object(), kContractsKey,
              {anchor::kBottom, anchor::kBottom, anchor::kTop, {0, -kSmallGap / 2}});

    SceneObject& root = AddRect(hudScreen, "ContractsPopup");
    holder.Add<CompanyContractsManagerLinker>().fallbackCatalog = CompanyContractCatalog::Load();
    auto& panel = holder.Add<CompanyContractsGameplayPanelUI>();
    panel.openButton = open;
    panel.popupRoot = root;
    const Panel sheet = AddPanel(root, "Panel", "Career/TodaysContracts",
                                 Placement::At(anchor::kLeft, {kMargin, 0}, {560, 0}));
    // With the pivot on its left edge, the 560-wide sheet starts at kMargin. A centred pivot would
    // put 280 of it to the left of that point.
    sheet.root.Get<AnchoredRect>()->pivot = anchor::kLeft;
    panel.popupPanel = *sheet.root.Get<AnchoredRect>();
    Button& close = AddCloseButton(sheet);
    panel.closeButton = close;
    SceneObject& timer = AddRow(sheet.body, "Timer", {}, kSmallGap);
    AddText(timer, "ResetsIn", "Career/ResetsIn", kCaption, Placement::Growing());
    panel.resetTimeText = AddText(timer, "ResetTime", "", kFigure.Sized(20).Colored(kAmber));
    SceneObject& list = AddColumn(sheet.body, "Rows", {}, kSmallGap);
    // Rows are appended to dailySlots in the order they are laid out, so slot order and screen
    // order agree.
    for (int index = 0; index < kRows; ++index)
        AddRowOf(list, panel, index);
    panel.silverRewardSprite = Icon("reward_silver");
    panel.cxpRewardSprite = Icon("reward_cxp");
    panel.openClip = AudioClip::Load("walkie_on");
    panel.closeClip = AudioClip::Load("walkie_off");
    panel.contractCompletedClip = AudioClip::Load("career_hit");

    AddCxpToast(hudScreen);
}

void AddCxpToast(SceneObject& screen) {
    SceneObject& toast =
        AddCard(screen, "CxpToast", Placement::At(anchor::kTopRight, {-kMargin, kToastY}, {150, 48}));
    // Makes the offset apply to the card's own top right corner, so kToastY is the height of its
    // top edge.
    toast.Get<AnchoredRect>()->pivot = anchor::kTopRight;
    AddIcon(toast, "Icon", Icon("reward_cxp"), 24, kWhite);
    AddText(toast, "Xp_Text", "", kFigure.Sized(22).Colored(kAmber));
    auto& notification = toast.Add<CompanyGameplayCxpNotificationUI>();
    notification.shownAnchoredY = kToastY;
    // Offsets below the top are negative: -186 + 65 = -121, so the hidden place is higher. The
    // card is 48 tall and its bottom is then at -169, clear of the shown place; it is a short
    // slide, not one past the top edge.
    notification.hiddenAnchoredY = kToastY + 65;
    notification.popupClip = AudioClip::Load("career_reward_pop");
}

} // namespace drennholt
