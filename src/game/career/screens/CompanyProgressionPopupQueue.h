#pragma once

#include "game/career/level/CompanyLevelEvents.h"

#include <optional>

namespace drennholt {

class CareerPopup;

/// Decides which career pop-up is on screen: one at a time, in the order that the requests arose, across
/// both kinds. It belongs to the device, so it outlives scene loads; a request whose pop-up is not in the
/// scene waits at the head until one registers, and holds up the ones behind it.
class CompanyProgressionPopupQueue {
public:
    enum class RequestType { LevelUp = 0, Promotion = 1 };

    struct PopupRequest {
        RequestType requestType = RequestType::LevelUp;
        /// Set for `LevelUp`.
        std::optional<CompanyLevelRewardClaim> levelRewardClaim;
        /// Set for `Promotion`.
        std::optional<CompanyPromotionEvent> promotionEvent;
    };

    /// A later registration of the same kind replaces the earlier one.
    static void Register(CareerPopup& popup);
    /// Only when it is the one registered.
    static void Unregister(const CareerPopup& popup);
    static void EnqueueLevelUp(CompanyLevelRewardClaim claim);
    static void EnqueuePromotion(CompanyPromotionEvent event);
    /// From a pop-up whose close has ended. One that the queue did not show, while it shows another, is
    /// ignored.
    static void NotifyPopupClosed(const CareerPopup* popup);
    /// From a pop-up that is switched off while it shows a request, so that the requests behind it go on.
    static void Release(const CareerPopup& popup);
    static void TryShowNext();

    static bool IsShowing();
};

} // namespace drennholt
