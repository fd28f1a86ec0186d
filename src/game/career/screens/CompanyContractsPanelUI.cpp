/*
 * Fills a board of contract cards from the manager's snapshots and sends clicks back to it as
 * claims and token uses. OnCreate finds the widgets once and records how the scene drew them;
 * OnEnable hooks the buttons and polls until a manager is linked. After that the manager's events
 * lead to RefreshAll, which rewrites counts, tabs and cards for currentCadence, while OnFrame
 * keeps the counts and countdown current between events. The snapshot stored in a card is what the
 * actions work from, and it is empty while the card shows no contract.
 */
#include "game/career/screens/CompanyContractsPanelUI.h"

#include "engine/core/Text.h"
#include "engine/input/Input.h"
#include "engine/ui/WidgetProperties.h"
#include "game/career/DopamineManager.h"
#include "game/career/contracts/CompanyContractLocalization.h"
#include "game/career/contracts/CompanyContractsManagerLinker.h"
#include "game/career/screens/WidgetNames.h"
#include "platform/localisation/Localisation.h"

#include <fmt/format.h>

#include <optional>

namespace drennholt {

namespace {

using Localization = CompanyContractLocalization;

/// The object itself included.
SceneObject* FindNamed(SceneObject* parent, std::string_view name) {
    // A null parent gives null, so lookups can be chained on a holder that was not found.
    if (!parent)
        return nullptr;
    return EqualsIgnoreCase(parent->name, name) ? parent : FindNamedBelow(*parent, name);
}

// Gives an empty Ref both when the name is not found and when the object found has no T; it does
// not look on for a second object of that name. Callers therefore test each widget before they use
// it.
template <class T>
Ref<T> FindWidget(SceneObject* parent, std::string_view name) {
    SceneObject* found = FindNamed(parent, name);
    T* widget = found ? found->Get<T>() : nullptr;
    return widget ? Ref<T>(*widget) : Ref<T>();
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view start) {
    return text.size() >= start.size() && EqualsIgnoreCase(text.substr(0, start.size()), start);
}

template <class T>
T& FindOrAdd(SceneObject& object) {
    T* found = object.Get<T>();
    return found ? *found : object.Add<T>();
}

std::string Label3(std::string_view term, std::string_view fallback) {
    return Localization::GetUi(term, fallback, true);
}

} // namespace

// Hours do not wrap into days and part seconds are dropped: 93784 seconds left gives 93784 / 3600
// = 26 hours, 1563 % 60 = 3 minutes and 4 seconds, so "26:03:04".
std::string FormatContractCountdown(UtcTicks nextReset, UtcTicks now) {
    const UtcTicks left = nextReset > 0 ? std::max<UtcTicks>(0, nextReset - now) : 0;
    const long long seconds = left / kTicksPerSecond;
    return fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

// The tab is chosen before the binding because BindHierarchy ends in a refresh that reads
// currentCadence. Hiding comes last, once the popup's scene pose has been recorded.
void CompanyContractsPanelUI::OnCreate() {
    currentCadence = startingTab;
    BindHierarchy();
    if (startHidden)
        HideImmediate();
}

void CompanyContractsPanelUI::OnEnable() {
    // Titles, objectives and button words are looked up again on each refresh, so a full refresh
    // is enough to change the language.
    Service<Localisation>().languageChanged.Connect(this, [this] { RefreshAll(); });
    linkRoutine.Stop();
    // The panel is passed as a parameter, not captured: a coroutine keeps its parameters in its
    // own frame, while a lambda's captures are gone once the temporary closure is destroyed.
    linkRoutine = StartRoutine([](CompanyContractsPanelUI* self) -> Routine {
        // Tries once per frame for about eight seconds of unscaled time, so a paused game does not
        // stretch the wait. If no manager turns up by then, the claim and token actions still call
        // ResolveManager themselves.
        for (double waited = 0; !self->ResolveManager() && waited < 8; waited += Time().UnscaledDelta())
            co_await NextFrame();
    }(this));
    const auto hook = [this](const Ref<Button>& button, void (CompanyContractsPanelUI::*action)()) {
        if (!button)
            return;
        // Dropping this panel's earlier handler first keeps one click from running the action
        // twice if the hook is made again.
        button->clicked.Disconnect(this);
        button->clicked.Connect(this, [this, action] { (this->*action)(); });
    };
    hook(dailyTab, &CompanyContractsPanelUI::ShowDaily);
    hook(weeklyTab, &CompanyContractsPanelUI::ShowWeekly);
    hook(claimAllButton, &CompanyContractsPanelUI::ClaimAll);
    hook(rerollButton, &CompanyContractsPanelUI::UseRerollToken);
    hook(resetButton, &CompanyContractsPanelUI::UseResetToken);
}

void CompanyContractsPanelUI::OnDisable() {
    Service<Localisation>().languageChanged.Disconnect(this);
    linkRoutine.Stop();
    // The cards keep their last contents here; linking again after the next enable refreshes them.
    Unlink();
    sequence.Kill();
    for (const Ref<Button>& button : {dailyTab, weeklyTab, claimAllButton, rerollButton, resetButton})
        if (button)
            button->clicked.Disconnect(this);
}

void CompanyContractsPanelUI::OnFrame() {
    if (debugKeyboardToggle && Controls().WasPressed(debugToggleKey))
        TogglePanel();
    refreshTimer += Time().UnscaledDelta();
    // The interval has a floor of 0.2 seconds, so a setting of 0 gives at most about five
    // refreshes a second. Cards are left out of this pass because the manager's events refresh
    // them.
    if (refreshTimer >= std::max(0.2f, passiveRefreshSeconds)) {
        refreshTimer = 0;
        RefreshCountsAndTimer();
    }
}

void CompanyContractsPanelUI::BindHierarchy() {
    if (hasBound)
        return;
    // Set before the popup lookup, so a missing popup is reported once and the search is not
    // repeated. The widget Refs then stay empty, and the refresh methods skip them.
    hasBound = true;
    panelGroup = FindOrAdd<CanvasGroup>(Object());
    if (Image* own = Object().Get<Image>())
        overlayImage = *own;
    SceneObject* popup = FindNamed(&Object(), "MissionPopup");
    if (!popup) {
        LogWarning("{}: CompanyContractsPanelUI could not find MissionPopup.", Object().name);
        return;
    }
    popupGroup = FindOrAdd<CanvasGroup>(*popup);
    // Position, scale and rotation are read here, before anything has moved the popup, so they are
    // the pose the scene gave it.
    if (AnchoredRect* rect = popup->Get<AnchoredRect>()) {
        popupRect = *rect;
        popupPosition = rect->anchoredPosition;
    }
    popupScale = popup->LocalScale();
    popupRotation = popup->LocalRotation();
    dailyTab = FindWidget<Button>(popup, "Daily_Quest_Button");
    weeklyTab = FindWidget<Button>(popup, "Weekly_Quest_Button");
    claimAllButton = FindWidget<Button>(popup, "ClaimAll");
    rerollButton = FindWidget<Button>(popup, "RerollToken_Use");
    resetButton = FindWidget<Button>(popup, "ResetToken_Use");
    resetTimeText = FindWidget<Label>(popup, "ResetTime_Text");
    rerollCountText = FindWidget<Label>(popup, "RerollToken_Text_Quantity");
    resetCountText = FindWidget<Label>(popup, "ResetToken_Text_Quantity");
    const auto tabImage = [](const Ref<Button>& tab) {
        Image* image = tab ? tab->Object().Get<Image>() : nullptr;
        return image ? image->sprite : Sprite{};
    };
    // Sprites set on the component win. Otherwise the daily tab's picture stands for the selected
    // look and the weekly tab's for the unselected one, each falling back to the other tab. This
    // must run before RefreshAll, which overwrites the pictures on both tabs.
    if (!selectedTabSprite.texture)
        selectedTabSprite = dailyTab ? tabImage(dailyTab) : tabImage(weeklyTab);
    if (!unselectedTabSprite.texture)
        unselectedTabSprite = weeklyTab ? tabImage(weeklyTab) : tabImage(dailyTab);
    BindCards(FindNamed(popup, "OrganizeMissions_Daily"), dailyCards);
    BindCards(FindNamed(popup, "OrganizeMissions_Weekly"), weeklyCards);
    // Needs the cards just bound, and must come before the refresh below, because BindClaimButton
    // replaces the very sprites, colours and texts that are captured here.
    CaptureTemplates();
    // An assigned source is kept; otherwise the object's own is used, or a non-positional one is
    // added.
    if (!audioSource) {
        AudioSource* own = Object().Get<AudioSource>();
        audioSource = own ? *own : Object().Add<AudioSource>(SoundSettings{.positional = false});
    }
    RefreshAll();
}

// Direct children of the holder become cards in child order, and that order matters: card 0 shows
// snapshot 0, and its index is also the slot number sent with a reroll. The same goes for reward
// slots and a definition's rewards. The vectors are filled once and not resized later, so pointers
// to their cards stay valid.
void CompanyContractsPanelUI::BindCards(SceneObject* holder, std::vector<MissionCardBinding>& cards) {
    if (!holder)
        return;
    for (SceneObject* child : holder->Children()) {
        // The prefix test ignores case, so "missionholder_2" is a card too, while other children
        // of the holder are left alone.
        if (!StartsWithIgnoringCase(child->name, "MissionHolder_"))
            continue;
        MissionCardBinding card;
        card.root = *child;
        if (AnchoredRect* rect = child->Get<AnchoredRect>()) {
            card.rect = *rect;
            card.originalPosition = rect->anchoredPosition;
        }
        card.canvasGroup = FindOrAdd<CanvasGroup>(*child);
        if (Image* body = child->Get<Image>()) {
            card.bodyImage = *body;
            // Kept because the claim and completion flashes tint the body and need a colour to
            // return to.
            card.originalBodyColor = body->color;
        }
        card.originalScale = child->LocalScale();
        card.originalRotation = child->LocalRotation();
        card.numberText = FindWidget<Label>(child, "MissionNumber");
        card.titleText = FindWidget<Label>(child, "MissionTitle");
        card.descriptionText = FindWidget<Label>(child, "MissionDescription");
        card.slider = FindWidget<Slider>(child, "MissionSlider");
        card.claimButton = FindWidget<Button>(child, "Mission_Claim");
        if (card.claimButton) {
            if (Image* image = card.claimButton->Object().Get<Image>())
                card.claimButtonImage = *image;
            card.claimButtonText = FindWidget<Label>(&card.claimButton->Object(), "Progress_Claim_Text");
        }
        if (SceneObject* rewards = FindNamed(child, "BackgroundRewards"))
            for (SceneObject* item : rewards->Children()) {
                if (!StartsWithIgnoringCase(item->name, "HolderRewardItem"))
                    continue;
                RewardSlotBinding slot{*item,
                                       FindWidget<Image>(item, "RewardImage"),
                                       FindWidget<Label>(item, "RewardQuantity"),
                                       FindWidget<Label>(item, "RewardTitle"),
                                       {}};
                FindOrAdd<CanvasGroup>(*item);
                // Taken before the first BindCard, which replaces the icon's sprite; RewardSprite
                // falls back on it when no sprite is set for the reward type.
                if (slot.icon)
                    slot.defaultSprite = slot.icon->sprite;
                card.rewardSlots.push_back(std::move(slot));
            }
        cards.push_back(std::move(card));
    }
}

void CompanyContractsPanelUI::CaptureTemplates() {
    // The scene draws the first daily card as one in progress and the second as one to claim.
    const auto capture = [](MissionCardBinding* card, ButtonVisualTemplate& into, std::string_view term,
                            std::string_view fallback) {
        if (!card)
            return;
        // Without an image the template keeps an empty sprite, and BindClaimButton then leaves the
        // button's own sprite in place.
        if (card->claimButtonImage) {
            into.sprite = card->claimButtonImage->sprite;
            into.imageColor = card->claimButtonImage->color;
        }
        if (card->claimButtonText) {
            into.textColor = card->claimButtonText->color;
            if (card->claimButtonText->Text().empty())
                card->claimButtonText->SetText(Label3(term, fallback));
        }
    };
    MissionCardBinding* first = dailyCards.empty() ? nullptr : &dailyCards[0];
    // With a single daily card both templates come from it, so claimable and unfinished buttons
    // share one look.
    MissionCardBinding* second = dailyCards.size() > 1 ? &dailyCards[1] : first;
    capture(first, inProgressTemplate, "InProgress", "In Progress");
    capture(second, claimTemplate, "Claim", "Claim");
    // A label colour of fully transparent black would make the claim text invisible, so a dark
    // opaque colour takes its place.
    if (claimTemplate.textColor == Color(0, 0, 0, 0))
        claimTemplate.textColor = {0.08f, 0.06f, 0.02f, 1};
}

// Keeps the current link while it matches the live instance, or while there is no live instance to
// compare with. Otherwise it unlinks and tries the linker on this object before the live instance.
// Returns whether a manager is linked afterwards. A new link refreshes the cards, so callers must
// read card snapshots after this call.
bool CompanyContractsPanelUI::ResolveManager() {
    CompanyContractsManager* live = CompanyContractsManager::instance();
    if (manager && (manager.Get() == live || !live))
        return true;
    Unlink();
    auto* managerLinker = Object().Get<CompanyContractsManagerLinker>();
    CompanyContractsManager* linked = managerLinker ? managerLinker->TryGetManager() : nullptr;
    Link(linked ? linked : live);
    return static_cast<bool>(manager);
}

// Does not drop an earlier link itself: ResolveManager calls Unlink first, or the old manager's
// events would still reach this panel. A null argument changes nothing.
void CompanyContractsPanelUI::Link(CompanyContractsManager* next) {
    if (!next)
        return;
    manager = *next;
    next->ContractsChanged.Connect(this, [this] { RefreshAll(); });
    next->ContractClaimed.Connect(this, [this](const CompanyContractSnapshot&) { RefreshAll(); });
    next->ContractCompleted.Connect(this, &CompanyContractsPanelUI::OnContractCompleted);
    RefreshAll();
}

void CompanyContractsPanelUI::Unlink() {
    if (manager) {
        manager->ContractsChanged.Disconnect(this);
        manager->ContractClaimed.Disconnect(this);
        manager->ContractCompleted.Disconnect(this);
    }
    // Clearing the link makes the next refresh show zero tokens, a blank countdown and no cards.
    manager = nullptr;
}

void CompanyContractsPanelUI::RefreshAll() {
    RefreshCountsAndTimer();
    RefreshTabVisuals();
    RefreshCards();
}

// Works without a manager too: the counts read "x0", the countdown shows dashes and both token
// buttons are disabled.
void CompanyContractsPanelUI::RefreshCountsAndTimer() {
    const int rerolls = manager ? CompanyContractsManager::RerollTokens(currentCadence) : 0;
    const int resets = manager ? CompanyContractsManager::ResetTokens(currentCadence) : 0;
    if (rerollCountText)
        rerollCountText->SetText(fmt::format("x{}", rerolls));
    if (resetCountText)
        resetCountText->SetText(fmt::format("x{}", resets));
    if (resetTimeText)
        resetTimeText->SetText(
            manager ? FormatContractCountdown(manager->GetNextResetTicks(currentCadence), Time().UtcNow())
                    : "--:--:--");
    if (rerollButton)
        rerollButton->interactable = rerolls > 0;
    if (resetButton)
        resetButton->interactable = resets > 0;
}

void CompanyContractsPanelUI::RefreshTabVisuals() {
    const auto look = [this](const Ref<Button>& tab, bool selected) {
        if (!tab)
            return;
        if (Image* image = tab->Object().Get<Image>()) {
            // A look without a texture leaves the tab's present sprite alone, so the tab does not
            // turn blank.
            if (const Sprite& sprite = selected ? selectedTabSprite : unselectedTabSprite; sprite.texture)
                image->sprite = sprite;
            image->color = kWhite;
        }
        if (Label* label = tab->Object().GetInChildren<Label>(Inactive::Include))
            label->color = selected ? Color(0, 0, 0, 1) : Color(0.7f, 0.86f, 1, 1);
        const Ref<SceneObject> object(tab->Object());
        // A scale tween still running from an earlier refresh would compete with the new one for
        // the same value.
        KillTweens(object);
        TweenTo(ScaleOf(object), Vec3(selected ? 1.04f : 0.98f), 0.18f).Eased(Ease::OutBack).Unscaled();
    };
    look(dailyTab, currentCadence == Cadence::Daily);
    look(weeklyTab, currentCadence == Cadence::Weekly);
}

// Snapshots are matched to cards by position. With two snapshots and three cards the third card is
// hidden; snapshots beyond the last card are not displayed.
void CompanyContractsPanelUI::RefreshCards() {
    std::vector<CompanyContractSnapshot> snapshots;
    if (manager)
        snapshots = manager->GetSnapshots(currentCadence);
    std::vector<MissionCardBinding>& shown = CardsOf(currentCadence);
    for (std::size_t index = 0; index < shown.size(); ++index)
        BindCard(shown[index], index < snapshots.size() ? &snapshots[index] : nullptr,
                 static_cast<int>(index) + 1);
    // Clearing the other tab's cards also drops their snapshots, so ShownCards returns nothing for
    // a tab that is not current.
    for (MissionCardBinding& card :
         CardsOf(currentCadence == Cadence::Daily ? Cadence::Weekly : Cadence::Daily))
        BindCard(card, nullptr, 0);
    // A holder shows only with its tab.
    for (const auto& [cards, cadence] :
         {std::pair{&dailyCards, Cadence::Daily}, {&weeklyCards, Cadence::Weekly}})
        if (!cards->empty() && cards->front().root && cards->front().root->Parent())
            cards->front().root->Parent()->SetActive(cadence == currentCadence);
}

void CompanyContractsPanelUI::BindCard(MissionCardBinding& card, const CompanyContractSnapshot* snapshot,
                                       int number) {
    if (!card.root)
        return;
    // A stored snapshot has a definition, because this is the one place that sets it and the check
    // comes first. The claim and completion code relies on that and reads the definition without
    // testing it.
    if (!snapshot || !snapshot->definition) {
        card.snapshot.reset();
        card.root->SetActive(false);
        return;
    }
    card.snapshot = *snapshot;
    card.root->SetActive(true);
    const CompanyContractDefinition& definition = *snapshot->definition;
    // The target is at least 1, which gives the slider a real range, and progress is held within
    // it: 7 of 5 is shown as "5/5".
    const int target = std::max(1, snapshot->targetAmount);
    const int progress = std::clamp(snapshot->progress, 0, target);
    if (card.numberText)
        card.numberText->SetText(fmt::format("{:02}", number));
    if (card.titleText)
        card.titleText->SetText(Localization::ToDisplayUpper(Localization::GetContractTitle(&definition)));
    if (card.descriptionText)
        card.descriptionText->SetText(fmt::format(
            "{}   {}/{}", Localization::ToDisplayUpper(Localization::GetContractObjective(&definition)),
            progress, target));
    if (card.slider) {
        card.slider->SetRange(0, static_cast<float>(target));
        // Ends the glide of an earlier refresh, which would otherwise keep pulling the slider
        // towards an outdated value. An open board glides to the new progress; a closed one is set
        // at once, without notifying the slider's listeners.
        KillTweens(card.slider);
        if (isOpen)
            TweenTo(ValueOf(card.slider), static_cast<float>(progress), 0.38f)
                .Eased(Ease::OutCubic)
                .Unscaled();
        else
            card.slider->SetValueSilently(static_cast<float>(progress));
    }
    for (std::size_t index = 0; index < card.rewardSlots.size(); ++index) {
        RewardSlotBinding& slot = card.rewardSlots[index];
        const CompanyContractRewardDefinition* reward =
            index < definition.rewards.size() ? &definition.rewards[index] : nullptr;
        // Slots do not close up: with amounts 100, 0 and 5 the first and third slots show and the
        // second is hidden.
        if (!reward || reward->amount <= 0) {
            if (slot.root)
                slot.root->SetActive(false);
            continue;
        }
        if (slot.root)
            slot.root->SetActive(true);
        if (slot.quantityText)
            slot.quantityText->SetText(fmt::format("+{}", reward->amount));
        if (slot.titleText)
            slot.titleText->SetText(Localization::GetShortRewardName(reward->rewardType));
        if (slot.icon) {
            slot.icon->sprite = RewardSprite(reward->rewardType, slot.defaultSprite);
            // With neither a reward sprite nor a scene sprite the image is switched off, so no
            // blank box is drawn.
            slot.icon->SetEnabled(static_cast<bool>(slot.icon->sprite.texture));
        }
    }
    BindClaimButton(card);
}

Sprite CompanyContractsPanelUI::RewardSprite(CompanyContractRewardType type, const Sprite& fallback) const {
    using enum CompanyContractRewardType;
    // Picks the first sprite that has a texture: the type's own, then the shared one, then the
    // slot's scene sprite. The currencies and CompanyXP have no shared sprite and pass the
    // fallback twice.
    const auto either = [&](const Sprite& own, const Sprite& other) {
        return own.texture ? own : other.texture ? other : fallback;
    };
    switch (type) {
    case Silver: return either(silverRewardSprite, fallback);
    case Gold: return either(goldRewardSprite, fallback);
    case CompanyXP: return either(cxpRewardSprite, fallback);
    case DailyRerollToken:
    case WeeklyRerollToken: return either(rerollTokenRewardSprite, tokenRewardSprite);
    case DailyResetToken:
    case WeeklyResetToken: return either(resetTokenRewardSprite, tokenRewardSprite);
    }
    return fallback;
}

// The card must hold a snapshot; BindCard sets it just before the call. Anything not claimable
// takes the in-progress look, and a claimed contract is told apart by its text and by fading the
// image to 0.48 alpha.
void CompanyContractsPanelUI::BindClaimButton(MissionCardBinding& card) {
    if (!card.claimButton)
        return;
    const CompanyContractSnapshot& snapshot = *card.snapshot;
    const bool claimable = snapshot.IsClaimable();
    const ButtonVisualTemplate& look = claimable ? claimTemplate : inProgressTemplate;
    if (card.claimButtonImage) {
        if (look.sprite.texture)
            card.claimButtonImage->sprite = look.sprite;
        card.claimButtonImage->color = look.imageColor.WithAlpha(snapshot.isClaimed ? 0.48f : 1);
    }
    if (card.claimButtonText) {
        card.claimButtonText->color = look.textColor;
        card.claimButtonText->SetText(snapshot.isClaimed ? Label3("Claimed", "Claimed")
                                      : claimable        ? Label3("Claim", "Claim")
                                                         : Label3("InProgress", "In Progress"));
    }
    card.claimButton->interactable = claimable;
    // Cards are bound again on every refresh. Without this, each refresh would add another
    // handler, and a single click would claim several times.
    card.claimButton->clicked.Disconnect(this);
    if (!claimable)
        return;
    const Ref<SceneObject> root = card.root;
    // The card is looked up by its root at the time of the click, and among the current tab's
    // cards alone, so a click on a card outside that tab does nothing.
    card.claimButton->clicked.Connect(this, [this, root] {
        for (MissionCardBinding& each : CardsOf(currentCadence))
            if (each.root == root)
                return ClaimCard(each);
    });
    if (isOpen)
        PunchScale(Ref<SceneObject>(card.claimButton->Object()), 0.05f, 0.55f, 4, 0.4f, 0.08f);
}

// The pointers outlast a refresh, but the snapshots behind them may not: a refresh can replace or
// clear them. Code that makes claims while using this list copies out the contract ids first.
std::vector<CompanyContractsPanelUI::MissionCardBinding*>
CompanyContractsPanelUI::ShownCards(Cadence cadence) {
    std::vector<MissionCardBinding*> shown;
    for (MissionCardBinding& card : CardsOf(cadence))
        if (card.root && card.snapshot)
            shown.push_back(&card);
    return shown;
}

void CompanyContractsPanelUI::ShowTab(Cadence cadence) {
    // Choosing the tab already shown gives a pulse as its answer, with no clip and no refresh.
    if (cadence == currentCadence) {
        PulseTab(cadence);
        return;
    }
    currentCadence = cadence;
    PlayClip(tabClip);
    // Must come before the motion calls: it kills tweens on the tabs and decides which cards are
    // visible and hold a snapshot.
    RefreshAll();
    EntryPose(cadence);
    PulseTab(cadence);
    CardsIn(cadence, 0.035f);
}

void CompanyContractsPanelUI::ClaimCard(MissionCardBinding& card) {
    ResolveManager();
    if (!manager || !card.snapshot) {
        Denied();
        return;
    }
    // Holds the definition through the claim. The ContractClaimed handler refreshes the cards and
    // may replace or clear this card's snapshot, while the id and the reward feedback are still
    // needed.
    const auto definition = card.snapshot->definition;
    if (manager->ClaimContract(definition->contractId)) {
        PlayClip(claimClip);
        PunchScale(card.root, 0.08f, 0.34f, 10, 0.9f);
        if (card.bodyImage) {
            const Sequence flash(card.bodyImage);
            flash.Append(TweenTo(ColorOf(card.bodyImage), Color(1, 0.78f, 0.18f, 1), 0.07f))
                .Append(TweenTo(ColorOf(card.bodyImage), card.originalBodyColor, 0.32f).Eased(Ease::OutCubic))
                .Unscaled();
        }
        // Visible rewards bounce one after another, 0.04 seconds apart by slot index, so the third
        // slot starts after 0.08 seconds.
        for (std::size_t index = 0; index < card.rewardSlots.size(); ++index)
            if (card.rewardSlots[index].root && card.rewardSlots[index].root->IsActive())
                PunchScale(card.rewardSlots[index].root, 0.2f, 0.34f, 8, 0.85f,
                           0.04f * static_cast<float>(index));
        PlayRewardFeedback(definition.get());
    } else {
        Denied();
    }
    // Runs after a refusal as well, so a card that had fallen behind the manager is brought up to
    // date.
    RefreshAll();
}

void CompanyContractsPanelUI::ClaimAll() {
    ResolveManager();
    // The ids are gathered before the first claim, since the handler for a claim can rewrite the
    // snapshots this loop reads.
    std::vector<std::string> ids;
    for (MissionCardBinding* card : ShownCards(currentCadence))
        if (card->snapshot->IsClaimable())
            ids.push_back(card->snapshot->definition->contractId);
    int claimed = 0;
    if (manager)
        for (const std::string& id : ids)
            claimed += manager->ClaimContract(id) ? 1 : 0;
    // Covers a missing manager, nothing to claim and every claim refused. One success is enough
    // for the celebration, which plays once for the whole batch.
    if (claimed == 0) {
        Denied();
        return;
    }
    PlayClip(claimClip);
    if (claimAllButton)
        PunchScale(Ref<SceneObject>(claimAllButton->Object()), 0.16f, 0.42f, 12, 1);
    // Listed again because the claims may have refreshed the cards since the ids were gathered.
    const std::vector<MissionCardBinding*> shown = ShownCards(currentCadence);
    for (std::size_t index = 0; index < shown.size(); ++index)
        PunchScale(shown[index]->root, 0.065f, 0.28f, 8, 0.85f, 0.04f * static_cast<float>(index));
    if (DopamineManager* feedback = DopamineManager::instance()) {
        feedback->ConfettiGold();
        feedback->PlayRandomRewardSound();
    }
    RefreshAll();
}

void CompanyContractsPanelUI::UseRerollToken() {
    ResolveManager();
    // Finds the first card whose contract is neither complete nor claimed. If the first is
    // complete and the second is not, slot 1 is rerolled; with no such card the slot falls back to
    // 0.
    std::optional<int> open;
    const std::vector<MissionCardBinding>& cards = CardsOf(currentCadence);
    for (std::size_t index = 0; index < cards.size(); ++index)
        if (cards[index].snapshot && !cards[index].snapshot->isComplete &&
            !cards[index].snapshot->isClaimed) {
            open = static_cast<int>(index);
            break;
        }
    const int slot = open.value_or(0);
    // With every contract done, the token pays them all, as their claims would, before it takes the first.
    if (!open && manager && CompanyContractsManager::RerollTokens(currentCadence) > 0) {
        std::vector<std::string> ids;
        for (MissionCardBinding* card : ShownCards(currentCadence))
            if (card->snapshot->IsClaimable())
                ids.push_back(card->snapshot->definition->contractId);
        // Reached only with a token in hand, so a click without one does not claim anything as a
        // side effect.
        for (const std::string& id : ids)
            manager->ClaimContract(id);
    }
    if (!manager || !manager->TryUseRerollToken(currentCadence, slot)) {
        Denied();
        return;
    }
    PlayClip(tabClip);
    if (rerollButton) {
        const Ref<SceneObject> button(rerollButton->Object());
        PunchScale(button, 0.18f, 0.35f, 12, 0.9f);
    }
    RefreshAll();
    EntryPose(currentCadence);
    CardsIn(currentCadence, 0.03f);
}

void CompanyContractsPanelUI::UseResetToken() {
    ResolveManager();
    // The manager decides whether a token is spent; a refusal leaves the cards as they are and
    // plays the denied feedback.
    if (!manager || !manager->TryUseResetToken(currentCadence)) {
        Denied();
        return;
    }
    PlayClip(tabClip);
    if (resetButton)
        PunchScale(Ref<SceneObject>(resetButton->Object()), 0.18f, 0.35f, 12, 0.9f);
    RefreshAll();
    EntryPose(currentCadence);
    CardsIn(currentCadence, 0.02f);
}

void CompanyContractsPanelUI::OnContractCompleted(const CompanyContractSnapshot& snapshot) {
    // Refreshes first, so the search below sees the finished contract's new snapshot. If the
    // contract is not on a card of the current tab, there is no sound or flash.
    RefreshAll();
    for (MissionCardBinding* card : ShownCards(currentCadence))
        if (EqualsIgnoreCase(card->snapshot->definition->contractId, snapshot.definition->contractId)) {
            PlayClip(completeClip);
            PunchScale(card->root, 0.07f, 0.36f, 9, 0.75f);
            if (card->bodyImage) {
                // Flashes towards cyan and ends on the recorded body colour, not on the colour of
                // the moment, so overlapping flashes do not leave a tint behind.
                const Sequence flash(card->bodyImage);
                flash.Append(TweenTo(ColorOf(card->bodyImage), Color(0.1f, 0.9f, 1, 1), 0.08f))
                    .Append(TweenTo(ColorOf(card->bodyImage), card->originalBodyColor, 0.3f))
                    .Unscaled();
            }
            return;
        }
}

} // namespace drennholt
