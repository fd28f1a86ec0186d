#include "game/store/OffersPopUpSystem.h"

#include "game/store/StorePanel.h"

namespace drennholt {

void OffersPopUpSystem::ShowSteamPopUp() {
    pop.Kill();
    pop = PopIn(*steamOffer, steamBody);
}

void OffersPopUpSystem::CloseSteamPopup() {
    pop.Kill();
    pop = PopOut(steamOffer, steamBody);
}

} // namespace drennholt
