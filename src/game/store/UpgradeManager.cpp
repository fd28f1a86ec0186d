/*
 * Runs the upgrade shop: shows the level and price of each upgrade and sells the selected one
 * level at a time. OnCreate indexes the definitions and reads their levels from the profile;
 * OnStart then fills the rows, connects the buttons and selects the first row. Selecting a row
 * below its maximum sets selectedCode, shows the one buy button and starts FollowBuyButton, which
 * keeps the button at the row and may pass the selection to a later one. OnBuySelected buys
 * whatever selectedCode names, then updates the level map, the profile, the cloud and the rows.
 */
#include "game/store/UpgradeManager.h"

#include "engine/ui/AnchoredRect.h"
#include "engine/ui/Canvas.h"
#include "game/career/contracts/CompanyContractsManager.h"
#include "game/profile/CurrencyManager.h"
#include "game/profile/FirebasePlayerAnalytics.h"
#include "game/profile/PlayerPrefsSaveScheduler.h"
#include "game/profile/UpgradeLevels.h"
#include "game/profile/cloud/CloudSavingManagerEK.h"
#include "platform/localisation/Localisation.h"
#include "platform/preferences/Preferences.h"

#include <fmt/format.h>

namespace drennholt {

namespace {

// A new target is looked for ten times a second, while a move lasts twice that long, so a row in
// motion has its tween replaced before it ends.
constexpr double kFollowPeriod = 0.1;
constexpr float kFollowSeconds = 0.2f;

/// Surfaces count from the top of the screen down.
std::optional<Vec2> SurfacePoint(const SceneObject& object, Vec2 pivot) {
    const std::optional<Area> area = Locate(object);
    if (!area)
        return std::nullopt;
    // The pivot is a fraction of the size: (0.5, 0.5) in an area of 200 by 80 is the local point
    // (100, 40).
    return area->ToSurface(area->size * pivot);
}

} // namespace

void UpgradeManager::OnCreate() {
    BecomeInstance();
    // When a code is listed twice, the later definition replaces the earlier one.
    for (const UpgradeDefinition& upgrade : upgradeDefinitions)
        defs.insert_or_assign(upgrade.code, upgrade);
    for (const auto& [code, upgrade] : defs)
        levels[code] = UpgradeLevel(code);
}

void UpgradeManager::OnStart() {
    RefreshCurrencyUI();
    for (const Ref<UpgradeObject>& row : upgradeButtons) {
        if (!row)
            continue;
        InitButton(*row);
        // The handler holds the row by reference and tests it, so a press after the row has gone
        // does nothing.
        if (Button* button = row->Object().Get<Button>())
            button->clicked.Connect(this, [this, row] {
                if (row)
                    OnSelectUpgrade(*row);
            });
    }
    if (buyButton)
        buyButton->clicked.Connect(this, &UpgradeManager::OnBuySelected);
    // Comes before the first selection, which may show the button; the other way round it would be
    // hidden again at once.
    SetBuyButtonShown(false);
    if (!upgradeButtons.empty() && upgradeButtons.front())
        OnSelectUpgrade(*upgradeButtons.front());
}

const UpgradeDefinition* UpgradeManager::Definition(std::string_view code) const {
    const auto found = defs.find(code);
    return found == defs.end() ? nullptr : &found->second;
}

int UpgradeManager::Level(std::string_view code) const {
    const auto found = levels.find(code);
    return found == levels.end() ? 0 : found->second;
}

bool UpgradeManager::IsMaxed(std::string_view code) const {
    const UpgradeDefinition* upgrade = Definition(code);
    // An unknown code does not count as maxed, which is why NextToBuyAfter tests for a definition
    // as well.
    return upgrade && Level(code) >= upgrade->maxLevel;
}

int UpgradeManager::GetPrice(std::string_view code) const {
    const UpgradeDefinition* upgrade = Definition(code);
    // 0 stands both for a maxed upgrade and for an unknown code, so it is not a price to offer.
    return upgrade ? UpgradePrice(*upgrade, Level(code)) : 0;
}

void UpgradeManager::InitButton(UpgradeObject& row) const {
    const UpgradeDefinition* upgrade = Definition(row.upgradeCode);
    if (!upgrade)
        return;
    if (Slider* bar = row.upgradeSlider.Get()) {
        bar->SetRange(0, static_cast<float>(upgrade->maxLevel));
        bar->SetValueSilently(static_cast<float>(Level(upgrade->code)));
    }
    // The price at the maximum would read 0, so a word takes its place and the coin is hidden.
    const bool maxed = IsMaxed(upgrade->code);
    if (Label* price = row.upgradePrice.Get())
        price->SetText(maxed ? Translate("Maxed") : fmt::format("{}", GetPrice(upgrade->code)));
    if (Image* coin = row.upgradeCurrencyImage.Get()) {
        coin->sprite = upgrade->currency == CurrencyType::Gold ? goldSprite : silverSprite;
        coin->Object().SetActive(!maxed);
    }
}

void UpgradeManager::RefreshCurrencyUI() {
    // Without a wallet the labels keep the amounts read last.
    if (const CurrencyManager* wallet = CurrencyManager::instance()) {
        playerSilver = wallet->GetSilverCurrency();
        playerGold = wallet->GetGoldCurrency();
    }
    if (silverUIText)
        silverUIText->SetText(fmt::format("{}", playerSilver));
    if (goldUIText)
        goldUIText->SetText(fmt::format("{}", playerGold));
}

void UpgradeManager::PlayBeep() const {
    if (beepSound && beepClip)
        beepSound->PlayOneShot(beepClip);
}

void UpgradeManager::ShowDetail(std::string_view code) const {
    if (descriptionText)
        descriptionText->SetText(Translate(std::string(code) + "Detail"));
}

void UpgradeManager::SetBuyButtonShown(bool shown) const {
    if (buyButton)
        buyButton->Object().SetActive(shown);
}

void UpgradeManager::OnSelectUpgrade(UpgradeObject& row) {
    const UpgradeDefinition* upgrade = Definition(row.upgradeCode);
    if (!upgrade)
        return;
    const int level = Level(upgrade->code);
    const std::string_view currency = CurrencyText(upgrade->currency);
    ShowDetail(upgrade->code);
    if (level < upgrade->maxLevel) {
        selectedCode = upgrade->code;
        FirebasePlayerAnalytics::TrackUpgradeEvent("selected", upgrade->code, level, level, currency,
                                                   GetPrice(upgrade->code), true);
        // The button has to be visible before the routine starts, whose loop ends as soon as it
        // finds the button hidden.
        SetBuyButtonShown(true);
        // Two followers at once would pull the single button towards two rows.
        follow.Stop();
        follow = StartRoutine(FollowBuyButton(&row));
    } else {
        // Hiding the button also ends a follower still running, at its next pass.
        SetBuyButtonShown(false);
        PlayBeep();
        FirebasePlayerAnalytics::TrackUpgradeEvent("selected_maxed", upgrade->code, level, level, currency, 0,
                                                   true);
    }
}

void UpgradeManager::OnBuySelected() {
    if (selectedCode.empty())
        return;
    const std::string code = selectedCode;
    // selectedCode is only set from rows whose definition was found, by OnSelectUpgrade or through
    // NextToBuyAfter, so this lookup succeeds.
    const UpgradeDefinition& upgrade = *Definition(code);
    // The profile may hold a higher level than the shop read: the cloud brings levels bought elsewhere.
    const int previous = std::max(Level(code), UpgradeLevel(code));
    // Stored before pricing, because GetPrice reads the level from this map. With 2 here and 4 in
    // the profile, the price is that of the fifth level.
    levels[code] = previous;
    const std::string_view currency = CurrencyText(upgrade.currency);
    // Reached when the profile was already at the maximum while the row still offered a level. The
    // rows are redrawn and nothing is charged.
    if (previous >= upgrade.maxLevel) {
        for (const Ref<UpgradeObject>& row : upgradeButtons)
            if (row && row->upgradeCode == code)
                InitButton(*row);
        SetBuyButtonShown(false);
        return;
    }
    const int price = GetPrice(code);
    // Only the payment is skipped; the level is still raised and saved below.
    if (debugMode) {
        LogInfo("Debug mode so no cost");
    } else if (!CurrencyManager::instance()->SpendCurrency(currency, price, "upgrade")) {
        // A refused payment is reported with the level unchanged on both sides, and nothing is
        // written to the profile.
        FirebasePlayerAnalytics::TrackUpgradeEvent("purchase_failed", code, previous, previous, currency,
                                                   price, false);
        return;
    }

    PlayBeep();
    const int level = previous + 1;
    // Set before the rows are redrawn further down, which take both the bar and the next price
    // from this map.
    levels[code] = level;
    Prefs().SetInt(UpgradeLevelKey(code), level);
    PlayerPrefsSaveScheduler::RequestSave();
    FirebasePlayerAnalytics::TrackUpgradeEvent("purchased", code, previous, level, currency, price, true);
    if (CompanyContractsManager* contracts = CompanyContractsManager::instance())
        contracts->RecordUpgradeLevelBought(code);
    if (CloudSavingManagerEK* cloud = CloudSavingManagerEK::instance()) {
        cloud->SetUpgradeLevel(UpgradeLevelKey(code), level);
        LogInfo("UpgradeManager: Saved upgrade {} level {} to cloud.", code, level);
    }
    // Several rows may carry the same code, so the loop does not stop at the first match.
    for (const Ref<UpgradeObject>& row : upgradeButtons)
        if (row && row->upgradeCode == code)
            InitButton(*row);
    RefreshCurrencyUI();
    // Below the maximum the button stays, ready to buy the next level: with a maximum of 3 it goes
    // after the third.
    if (level >= upgrade.maxLevel)
        SetBuyButtonShown(false);
}

Routine UpgradeManager::FollowBuyButton(Ref<UpgradeObject> row) {
    bool first = true;
    // Hidden is its own flag: it goes on following while the page is closed, and is there when it opens.
    while (buyButton && buyButton->Object().IsActiveSelf() && row && row->positionBuy) {
        // Sounds once as the button arrives at the selected row; later passes sound only when the
        // selection moves on.
        if (first)
            PlayBeep();
        first = false;
        // When the row has gone above the limit, the selection moves on together with the button,
        // so that a press buys the row the button stands at.
        if (IsAboveLimit(*row))
            if (UpgradeObject* next = NextToBuyAfter(*row)) {
                row = next;
                selectedCode = next->upgradeCode;
                ShowDetail(selectedCode);
                PlayBeep();
            }
        MoveBuyButtonTo(*row);
        // The row or the button may go away during the wait, so the loop condition tests them
        // again before each pass.
        co_await Seconds(kFollowPeriod);
    }
}

bool UpgradeManager::IsAboveLimit(const UpgradeObject& row) const {
    if (!limitPlace)
        return false;
    const std::optional<Vec2> mark = SurfacePoint(row.positionBuy->Object(), anchor::kCenter);
    const std::optional<Vec2> limit = SurfacePoint(limitPlace->Object(), anchor::kTop);
    // A smaller y is higher up: a mark at 90 is above a limit at 120. If either place cannot be
    // found, the row counts as not above.
    return mark && limit && mark->y < limit->y;
}

UpgradeObject* UpgradeManager::NextToBuyAfter(const UpgradeObject& row) const {
    // Rows at their maximum are passed over; the button stays where it is if none is left.
    auto at = std::ranges::find_if(upgradeButtons,
                                   [&](const Ref<UpgradeObject>& each) { return each.Get() == &row; });
    if (at == upgradeButtons.end())
        return nullptr;
    // Starts behind the given row and does not wrap round, so the selection only moves down the
    // list.
    for (++at; at != upgradeButtons.end(); ++at)
        if (*at && Definition((*at)->upgradeCode) && !IsMaxed((*at)->upgradeCode))
            return at->Get();
    return nullptr;
}

void UpgradeManager::MoveBuyButtonTo(const UpgradeObject& row) {
    AnchoredRect* rect = buyButton->Object().Get<AnchoredRect>();
    const SceneObject* parent = buyButton->Object().Parent();
    std::optional<Vec2> target = SurfacePoint(row.positionBuy->Object(), anchor::kCenter);
    const std::optional<Area> parentArea = parent ? Locate(*parent) : std::nullopt;
    if (!rect || !target || !parentArea)
        return;
    // Holds the button at the limit when its row is higher: a row at 90 with the limit at 120
    // gives 120. Without a limit the row's own place is used.
    if (const std::optional<Vec2> limit =
            limitPlace ? SurfacePoint(limitPlace->Object(), anchor::kTop) : std::nullopt)
        target->y = std::max(target->y, limit->y);
    // The position is measured from the anchor, so the anchor's place in the parent is taken off:
    // local x 300 in a width of 400 with anchor 0.5 leaves 100.
    const Vec2 local = parentArea->ToLocal(*target) - parentArea->size * rect->anchorMin;
    // An unchanged target leaves the running tween alone; starting it afresh on each pass would
    // begin the easing again every time.
    if (local == buyButtonTarget)
        return;
    buyButtonTarget = local;
    // The old tween drives the same field and would work against the new one.
    buyButtonMove.Kill();
    buyButtonMove =
        TweenTo(FieldOf<AnchoredRect, Vec2>(rect, &AnchoredRect::anchoredPosition), local, kFollowSeconds)
            .Eased(Ease::OutCubic);
}

} // namespace drennholt
