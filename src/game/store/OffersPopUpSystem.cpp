/*
 * Scales the offer's body up from nothing or down to it through one shared tween, which both calls
 * kill first, and switches the offer off only when the shrinking has completed.
 */
#include "game/store/OffersPopUpSystem.h"

namespace drennholt {

namespace {

constexpr float kPopSeconds = 0.5f;

} // namespace

void OffersPopUpSystem::ShowSteamPopUp() {
    pop.Kill();
    steamOffer->SetActive(true);
    steamBody->SetLocalScale(Vec3(0));
    pop = TweenTo(ScaleOf(steamBody), Vec3(1), kPopSeconds).Eased(Ease::OutBack);
}

void OffersPopUpSystem::CloseSteamPopup() {
    pop.Kill();
    pop = TweenTo(ScaleOf(steamBody), Vec3(0), kPopSeconds)
              .Eased(Ease::InBack)
              .OnComplete([offer = steamOffer] {
                  if (offer)
                      offer->SetActive(false);
              });
}

} // namespace drennholt
