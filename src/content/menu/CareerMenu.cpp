#include "content/CareerScreens.h"
#include "content/ui/Controls.h"
#include "engine/ui/KeyShortcut.h"
#include "engine/ui/Outline.h"
#include "game/career/contracts/CompanyContractsManagerLinker.h"
#include "game/career/level/CompanyLevelManagerLinker.h"
#include "game/career/screens/CompanyContractsPanelUI.h"
#include "game/career/screens/CompanyIdBadgeUI.h"
#include "game/career/screens/CompanyLevelUpPopupUI.h"
#include "game/career/screens/CompanyPromotionPopupUI.h"

#include <fmt/format.h>

namespace drennholt {

namespace {

using namespace theme;

constexpr int kCardsPerTab = 4;
constexpr int kRewardsPerCard = 3;
constexpr Color kStampRed = Color::Hex(0xd8362c);

/// Beside a screen of the career, ahead of it, so that the screen finds it when it binds.
void AddLevelLinker(SceneObject& object) {
    object.Add<CompanyLevelManagerLinker>().fallbackCareerTrack = CompanyCareerTrack::Load();
}

/// The board's mission card, in the names that the board looks for.
void AddMissionCard(SceneObject& holder, int index) {
    SceneObject& card = AddCard(holder, fmt::format("MissionHolder_{}", index + 1), Placement::Sized(0, 92));
    AddText(card, "MissionNumber", "", kFigure.Colored(kAmber), Placement::Sized(44, 0));
    SceneObject& middle = AddColumn(card, "Middle", Placement::Growing(), 4);
    AddText(middle, "MissionTitle", "", kHeading.Sized(20).Aligned(anchor::kLeft));
    AddText(middle, "MissionDescription", "", kCaption.Aligned(anchor::kLeft));
    AddBar(middle, "MissionSlider");
    SceneObject& rewards = AddRow(card, "BackgroundRewards", Placement::Sized(280, 0), 0);
    for (int reward = 0; reward < kRewardsPerCard; ++reward) {
        SceneObject& slot =
            AddColumn(rewards, fmt::format("HolderRewardItem{}", reward + 1), Placement::Sized(92, 0), 0);
        AddIcon(slot, "RewardImage", Icon("reward_silver"), 28, kWhite);
        AddText(slot, "RewardQuantity", "", kFigure.Sized(18).Aligned(anchor::kCenter));
        AddText(slot, "RewardTitle", "", kCaption.Sized(12).Aligned(anchor::kCenter));
    }
    // The first card's button shows the look of a contract in progress, the second's that of one to claim.
    Button& claim = AddButton(card, "Mission_Claim", "", index == 0 ? ButtonKind::Plain : ButtonKind::Primary,
                              Placement::Sized(200, 0));
    claim.Object().FindChild("Caption")->name = "Progress_Claim_Text";
}

void AddTokenButton(SceneObject& row, std::string name, std::string term, std::string countName) {
    SceneObject& group = AddRow(row, name + "Group", {}, kSmallGap);
    AddButton(group, std::move(name), std::move(term));
    AddText(group, std::move(countName), "", kFigure.Colored(kAmber));
}

/// The parts of a career pop-up that both have, filled into `popup`.
Panel AddPopupFrame(SceneObject& screen, std::string name, CareerPopup& popup, Vec2 size) {
    SceneObject& backdrop = AddBackdrop(screen, std::move(name));
    const Panel panel = AddPanel(backdrop, "Panel", "", size);
    panel.header.SetActive(false);
    popup.popupRoot = backdrop;
    popup.popupCanvasGroup = *backdrop.Get<CanvasGroup>();
    popup.popupPanel = *panel.root.Get<AnchoredRect>();
    popup.backdropFlashGraphic = *backdrop.Get<Image>();
    popup.panelGlowGraphic = AddImage(panel.root, "Glow", kAmber, {},
                                      {.anchorMin = {0, 1},
                                       .anchorMax = {1, 1},
                                       .pivot = anchor::kTop,
                                       .size = {0, 4},
                                       .ignoresLayout = true});
    popup.headlineText = AddText(panel.body, "Headline", "", kTitle.Sized(36).Aligned(anchor::kCenter));
    popup.deactivateRootWhenHidden = true;
    popup.openClip = AudioClip::Load("career_popup");
    popup.hitClip = AudioClip::Load("career_hit");
    popup.xpTickClip = AudioClip::Load("career_tick");
    popup.rewardPopClip = AudioClip::Load("career_reward_pop");
    popup.claimClip = AudioClip::Load("scanner_sum");
    popup.closeClip = AudioClip::Load("ui_click");
    popup.audioSource = popup.Object().Add<AudioSource>(SoundSettings{.positional = false});
    return panel;
}

void AddLevels(SceneObject& body, CareerPopup& popup) {
    SceneObject& levels = AddRow(body, "Levels", {}, kGap);
    AddSpacer(levels);
    popup.levelBefore = AddText(levels, "LevelBefore", "", kFigure.Sized(30).Colored(kFaded));
    AddIcon(levels, "Arrow", Icon("chevron_right"), 28, kAmber);
    popup.levelReached = AddText(levels, "LevelReached", "", kFigure.Sized(40).Colored(kAmber));
    AddSpacer(levels);
}

void AddXp(SceneObject& body, CareerPopup& popup) {
    Slider& bar = AddBar(body, "CompanyXp");
    popup.companyXpSlider = bar;
    popup.sliderFillGraphic = bar.fill->Object().Get<Image>();
    popup.currentExp = AddText(body, "Xp", "", kFigure.Sized(20).Aligned(anchor::kCenter));
}

void AddSlots(SceneObject& body, CareerPopup& popup, int count, bool named) {
    SceneObject& row = AddRow(body, "Rewards", Placement::Sized(0, 110), kGap);
    AddSpacer(row);
    for (int index = 0; index < count; ++index) {
        SceneObject& slot = AddCard(row, fmt::format("Reward{}", index + 1), Placement::Sized(150, 100));
        SceneObject& column = AddColumn(slot, "Column", Placement::Growing(), 2);
        CareerRewardSlot bound;
        bound.root = slot;
        bound.icon = AddIcon(column, "Icon", {}, 40, kWhite);
        bound.quantityText = AddText(column, "Quantity", "", kFigure.Sized(18).Aligned(anchor::kCenter));
        if (named)
            bound.rewardNameText = AddText(column, "Name", "", kCaption.Sized(12).Aligned(anchor::kCenter));
        popup.rewardSlots.push_back(bound);
    }
    AddSpacer(row);
}

void AddChoices(SceneObject& body, CareerPopup& popup, std::string laterTerm) {
    SceneObject& row = AddRow(body, "Choices", {}, kGap);
    Button& later = AddButton(row, "Later", std::move(laterTerm), ButtonKind::Plain, Placement::Growing());
    later.Object().Add<KeyShortcut>(Key::Escape);
    Button& claim = AddButton(row, "Claim", "Career/Claim", ButtonKind::Primary, Placement::Growing());
    claim.Object().Add<KeyShortcut>(Key::Enter);
    popup.laterButton = later;
    popup.claimButton = claim;
}

void WireLevelUp(SceneObject& screen) {
    SceneObject& object = screen.AddChild("LevelUpPopup");
    AddLevelLinker(object);
    auto& popup = object.Add<CompanyLevelUpPopupUI>();
    const Panel panel = AddPopupFrame(screen, "LevelUp", popup, {640, 0});
    AddLevels(panel.body, popup);
    AddXp(panel.body, popup);
    AddSlots(panel.body, popup, 2, false);
    AddChoices(panel.body, popup, "Career/Later");
}

void WirePromotion(SceneObject& screen) {
    SceneObject& object = screen.AddChild("PromotionPopup");
    AddLevelLinker(object);
    auto& popup = object.Add<CompanyPromotionPopupUI>();
    const Panel panel = AddPopupFrame(screen, "Promotion", popup, {700, 0});
    popup.playerNameText = AddText(panel.body, "Name", "", kBody.Colored(kFaded).Aligned(anchor::kCenter));
    SceneObject& rank = AddRow(panel.body, "Rank", {}, kGap);
    AddSpacer(rank);
    popup.rankBadgeImage = AddIcon(rank, "Badge", {}, 72, kWhite);
    popup.rankReachedText = AddText(rank, "RankName", "", kTitle.Sized(30).Colored(kAmber));
    AddSpacer(rank);
    AddLevels(panel.body, popup);
    AddXp(panel.body, popup);
    AddSlots(panel.body, popup, 3, true);
    AddChoices(panel.body, popup, "Career/Continue");

    // The stamp lands across the middle of the panel, over everything in it.
    SceneObject& stamp = AddRect(panel.root, "Stamp",
                                 {.anchorMin = anchor::kCenter,
                                  .anchorMax = anchor::kCenter,
                                  .anchoredPosition = {90, 40},
                                  .size = {470, 96},
                                  .ignoresLayout = true});
    stamp.SetLocalRotation(AngleAxis(-8, kForward));
    stamp.Add<CanvasGroup>();
    popup.promotionStampGraphic = stamp.Add<Outline>(kStampRed, 5.0f);
    popup.promotionStampText = AddText(
        stamp, "Text", "", kTitle.Sized(30).Colored(kStampRed).Aligned(anchor::kCenter), Placement::Inset(8));
    popup.promotionStampRoot = stamp;
    popup.stampClip = AudioClip::Load("career_stamp");
    stamp.SetActive(false);
}

} // namespace

void WireContractBoard(SceneObject& screen, Button& open) {
    SceneObject& board = AddBackdrop(screen, "ContractBoard");
    board.Add<CompanyContractsManagerLinker>().fallbackCatalog = CompanyContractCatalog::Load();
    auto& panel = board.Add<CompanyContractsPanelUI>();
    const Panel popup = AddPanel(board, "MissionPopup", "Career/BoardTitle", {1000, 660});
    board.Get<Image>()->catchesPointers = true;
    Button& close = AddCloseButton(popup);
    close.Object().Add<KeyShortcut>(Key::Escape);
    close.clicked.Connect(&panel, [&panel] { panel.ClosePanel(); });
    open.clicked.Connect(&panel, [&panel] { panel.OpenPanel(); });

    SceneObject& tabs = AddRow(popup.body, "Tabs", {}, kSmallGap);
    AddButton(tabs, "Daily_Quest_Button", "Career/Daily", ButtonKind::Plain, Placement::Sized(180, 0));
    AddButton(tabs, "Weekly_Quest_Button", "Career/Weekly", ButtonKind::Plain, Placement::Sized(180, 0));
    AddSpacer(tabs);
    AddText(tabs, "ResetsIn", "Career/ResetsIn", kCaption);
    AddText(tabs, "ResetTime_Text", "", kFigure.Colored(kAmber));

    for (const char* holder : {"OrganizeMissions_Daily", "OrganizeMissions_Weekly"}) {
        SceneObject& column = AddColumn(popup.body, holder, Placement::Growing(), kSmallGap);
        for (int index = 0; index < kCardsPerTab; ++index)
            AddMissionCard(column, index);
    }

    SceneObject& footer = AddRow(popup.body, "Footer", {}, kGap);
    AddTokenButton(footer, "RerollToken_Use", "Career/Reroll", "RerollToken_Text_Quantity");
    AddTokenButton(footer, "ResetToken_Use", "Career/Reset", "ResetToken_Text_Quantity");
    AddSpacer(footer);
    AddButton(footer, "ClaimAll", "Career/ClaimAll", ButtonKind::Primary, Placement::Sized(220, 0));

    panel.openClip = AudioClip::Load("career_popup");
    panel.closeClip = AudioClip::Load("ui_click");
    panel.tabClip = AudioClip::Load("ui_click");
    panel.claimClip = AudioClip::Load("scanner_sum");
    panel.completeClip = AudioClip::Load("career_hit");
    panel.deniedClip = AudioClip::Load("ui_error");
    panel.silverRewardSprite = Icon("reward_silver");
    panel.goldRewardSprite = Icon("reward_gold");
    panel.cxpRewardSprite = Icon("reward_cxp");
    panel.rerollTokenRewardSprite = Icon("reward_daily_reroll");
    panel.resetTokenRewardSprite = Icon("reward_daily_reset");
    // Both tabs are white: the chosen one filled, the other in outline.
    panel.selectedTabSprite = Plate();
    panel.unselectedTabSprite = PlateEdge();
}

void WireIdBadge(SceneObject& parent) {
    SceneObject& card =
        AddCard(parent, "IdBadge", Placement::At(anchor::kTopRight, {-kMargin, -120}, {380, 0}));
    AddLevelLinker(card);
    auto& badge = card.Add<CompanyIdBadgeUI>();
    badge.rankAccentImage = AddImage(card, "Accent", kAmber, {}, Placement::Sized(6, 0));
    badge.rankBadgeImage = AddIcon(card, "Badge", {}, 64, kWhite);
    SceneObject& column = AddColumn(card, "Column", Placement::Growing(), 2);
    badge.profileTitleText = AddText(column, "Title", "", kCaption.Colored(kAmber));
    badge.playerNameText = AddText(column, "Name", "", kHeading.Sized(20));
    // The rank under its caption, since either can be long in another language.
    SceneObject& rank = AddColumn(column, "Rank", {}, 0);
    badge.rankLabelText = AddText(rank, "Label", "", kCaption);
    badge.playerRankText = AddText(rank, "Value", "", kBody.Sized(16));
    SceneObject& level = AddRow(column, "Level", {}, kSmallGap);
    badge.playerLevelText = AddText(level, "Value", "", kFigure.Sized(18).Colored(kAmber));
    AddSpacer(level);
    badge.cxpQuantityText = AddText(level, "Cxp", "", kCaption);
    badge.cxpSlider = AddBar(column, "Bar");
}

void WireCareerPopups() {
    SceneObject& screen = AddScreen("CareerPopups", kPopupLayer);
    WireLevelUp(screen);
    WirePromotion(screen);
    AddCxpToast(screen);
}

} // namespace drennholt
