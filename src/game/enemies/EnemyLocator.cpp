#include "game/enemies/EnemyLocator.h"

#include "game/run/RoundManager.h"
#include "platform/preferences/Preferences.h"

namespace drennholt {

void EnemyLocator::OnEnable() {
    // Kept with whatever is saved next, as the tutorial's mark is.
    Prefs().SetInt(enemyCode, 1);
    RoundManager* round = RoundManager::instance();
    if (!round || !round->IsSpawned() || recordedEncounterRun == round->currentRun)
        return;
    if (round->RecordCompanyContractEnemyEncountered(enemyCode))
        recordedEncounterRun = round->currentRun;
}

} // namespace drennholt
