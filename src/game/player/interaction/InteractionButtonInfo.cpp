/*
 * Finds or builds the bar on the first call, which `OnCreate` makes with false, so that it is
 * there and hidden before a target needs it; later calls reuse `HoldIndicator` and only switch it.
 */
#include "game/player/interaction/InteractionButtonInfo.h"

#include "engine/ui/AnchoredRect.h"
#include "engine/ui/Image.h"

namespace drennholt {

namespace {

constexpr const char* kBarName = "HoldIndicator";
constexpr Placement kBarPlacement{anchor::kBottom, anchor::kBottom, anchor::kCenter, {0, -14}, {54, 10}};
constexpr Color kBarColor{1, 0.82f, 0.2f, 0.95f};

} // namespace

void InteractionButtonInfo::SetHoldIndicatorActive(bool active) {
    if (!HoldIndicator)
        HoldIndicator = Object().FindChild(kBarName);
    if (!HoldIndicator) {
        HoldIndicator = AddRect(Object(), kBarName, kBarPlacement);
        HoldIndicator->Add<Image>(kBarColor);
    }
    HoldIndicator->SetActive(active);
}

} // namespace drennholt
