#pragma once

#include "engine/scene/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "game/career/level/CompanyLevelManager.h"

#include <string>

namespace drennholt {

/// The employee's company ID card: name, rank with its badge and accent, level and the XP of the level as a
/// count and a bar. The bar glides on an award, and a promotion pulses the badge.
class CompanyIdBadgeUI : public Component {
public:
    /// Shows the manager's state at once, without subscribing.
    void Refresh();

    Ref<Label> profileTitleText;
    Ref<Label> playerNameText;
    Ref<Label> rankLabelText;
    Ref<Label> playerRankText;
    Ref<Label> playerLevelText;
    Ref<Label> cxpQuantityText;
    Ref<Slider> cxpSlider;
    Ref<Image> rankBadgeImage;
    Ref<Image> rankAccentImage;
    std::string fallbackPlayerName = "EMPLOYEE";
    float waitForManagerSeconds = 8;
    bool animateSlider = true;
    float sliderTweenDuration = 0.35f;
    bool pulseBadgeOnPromotion = true;
    float badgePulseScale = 1.08f;

private:
    void OnEnable() override;
    void OnDisable() override;

    Routine BindWhenReady();
    void Bind(CompanyLevelManager& next);
    void ApplySnapshot(const CompanyLevelSnapshot& snapshot, bool animate);
    void Pulse(const CompanyPromotionEvent& event);

    Ref<CompanyLevelManager> manager;
    RoutineHandle bindRoutine;
    Tween sliderTween;
    Tween badgeTween;
};

} // namespace drennholt
