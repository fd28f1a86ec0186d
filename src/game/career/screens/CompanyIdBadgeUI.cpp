/*
 * Keeps the ID card in step with the company level manager. A routine started on enabling looks
 * for the manager, and Bind then subscribes and draws the current state without animation.
 * Progress and promotion events both end in ApplySnapshot, the one place that writes the labels,
 * bar and badge; a promotion may add a scale pulse on top. Disabling undoes the subscriptions and
 * stops both tweens.
 */
#include "game/career/screens/CompanyIdBadgeUI.h"

#include "engine/ui/WidgetProperties.h"
#include "game/career/level/CompanyLevelLocalization.h"
#include "game/career/level/CompanyLevelManagerLinker.h"
#include "game/profile/PlayerNameValidator.h"

namespace drennholt {

void CompanyIdBadgeUI::OnEnable() {
    bindRoutine = StartRoutine(BindWhenReady());
}

void CompanyIdBadgeUI::OnDisable() {
    bindRoutine.Stop();
    if (manager) {
        manager->ProgressChanged.Disconnect(this);
        manager->PromotionGranted.Disconnect(this);
    }
    // Also needed for the next enabling: BindWhenReady searches only while `manager` is empty.
    manager = nullptr;
    sliderTween.Kill();
    badgeTween.Kill();
}

// Asks a linker on the same object first and the global instance second, once a frame. It gives up
// after `waitForManagerSeconds` of unscaled time, and a limit of 0 means no search at all.
Routine CompanyIdBadgeUI::BindWhenReady() {
    auto* linker = Object().Get<CompanyLevelManagerLinker>();
    for (double waited = 0; !manager && waited < waitForManagerSeconds; waited += Time().UnscaledDelta()) {
        CompanyLevelManager* found = linker ? linker->TryGetManager() : nullptr;
        if (!found)
            found = CompanyLevelManager::instance();
        if (found) {
            Bind(*found);
            co_return;
        }
        co_await NextFrame();
    }
}

void CompanyIdBadgeUI::Bind(CompanyLevelManager& next) {
    if (manager.Get() != &next) {
        if (manager) {
            manager->ProgressChanged.Disconnect(this);
            manager->PromotionGranted.Disconnect(this);
        }
        manager = next;
        // `animateSlider` is read at each event, so changing it takes effect without binding
        // again.
        next.ProgressChanged.Connect(
            this, [this](const CompanyLevelSnapshot& snapshot) { ApplySnapshot(snapshot, animateSlider); });
        next.PromotionGranted.Connect(this, &CompanyIdBadgeUI::Pulse);
    }
    // Runs for an already bound manager too, which makes a repeated Bind a plain redraw.
    ApplySnapshot(next.GetSnapshot(), false);
}

void CompanyIdBadgeUI::Refresh() {
    CompanyLevelManager* source = manager ? manager.Get() : CompanyLevelManager::instance();
    if (source)
        ApplySnapshot(source->GetSnapshot(), false);
}

// Every widget is optional. A snapshot without a rank falls back to the unranked ID and the
// snapshot's own rank name, and leaves the accent colour as it was.
void CompanyIdBadgeUI::ApplySnapshot(const CompanyLevelSnapshot& snapshot, bool animate) {
    using Text = CompanyLevelLocalization;
    if (profileTitleText)
        profileTitleText->SetText(Text::GetUi("CompanyId", "Company ID"));
    if (rankLabelText)
        rankLabelText->SetText(Text::GetUi("CompanyRank", "Company Rank"));
    const std::string fallback = Text::GetFallbackEmployeeName(fallbackPlayerName);
    if (playerNameText)
        PlayerNameValidator::ApplyToText(playerNameText.Get(),
                                         PlayerNameValidator::GetSavedDisplayName(fallback), fallback);
    const CompanyRank& rank = snapshot.currentRank;
    if (playerRankText)
        playerRankText->SetText(rank ? Text::GetRankName(rank)
                                     : Text::GetRankName(kUnrankedId, snapshot.CurrentRankName()));
    if (playerLevelText)
        playerLevelText->SetText(Text::FormatCompanyLevel(snapshot.companyLevel));
    if (cxpQuantityText)
        cxpQuantityText->SetText(
            snapshot.isAtMaxCompanyLevel
                ? Text::FormatMaxCxp()
                : Text::FormatCxpProgress(snapshot.cxpIntoCurrentLevel, snapshot.cxpRequiredForNextLevel));
    if (cxpSlider) {
        // Progress is a fraction from 0 to 1, so the range must match before a value is set. The
        // old tween is killed in both cases, or it would go on overwriting the new value.
        cxpSlider->SetRange(0, 1);
        sliderTween.Kill();
        if (animate && animateSlider)
            sliderTween = TweenTo(ValueOf(cxpSlider), snapshot.progressToNextLevel01, sliderTweenDuration)
                              .Eased(Ease::OutCubic)
                              .Unscaled();
        else
            cxpSlider->SetValueSilently(snapshot.progressToNextLevel01);
    }
    if (rankBadgeImage) {
        rankBadgeImage->sprite =
            rank && !rank->RankBadgeSprite().empty() ? Sprite::Load(rank->RankBadgeSprite()) : Sprite{};
        // Without a badge texture the image is switched off, so no empty graphic is drawn.
        rankBadgeImage->SetEnabled(static_cast<bool>(rankBadgeImage->sprite.texture));
    }
    if (rankAccentImage && rank)
        rankAccentImage->color = rank->BadgeAccentColor();
}

void CompanyIdBadgeUI::Pulse(const CompanyPromotionEvent& event) {
    ApplySnapshot(event.currentSnapshot, animateSlider);
    if (!pulseBadgeOnPromotion || !rankBadgeImage)
        return;
    const Ref<SceneObject> badge(rankBadgeImage->Object());
    badgeTween.Kill();
    // A killed pulse can leave the badge part-way, say at 1.05, and the yoyo returns to the scale
    // it started from. Starting at 1 keeps repeated promotions from leaving it enlarged; the
    // default pulse goes 1, 1.08, 1 in 0.28 s.
    badge->SetLocalScale(Vec3(1));
    badgeTween = TweenTo(ScaleOf(badge), Vec3(badgePulseScale), 0.14f)
                     .Eased(Ease::OutQuad)
                     .Looped(2, Loop::Yoyo)
                     .Unscaled();
}

} // namespace drennholt
