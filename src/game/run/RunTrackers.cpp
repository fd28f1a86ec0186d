/*
 * Notes pile up in one round record that ForgetRound replaces whole; the first run start also
 * clears earlier notes.
 */
#include "game/run/RunTrackers.h"

#include "engine/core/Text.h"

namespace drennholt {

bool RunTrackers::MarkRunStarted() {
    if (runStartRecorded)
        return false;
    ForgetRound();
    runStartRecorded = true;
    return true;
}

void RunTrackers::NoteEnemyEncountered(std::string_view enemyId) {
    round.enemies.emplace_back(Trim(enemyId).empty() ? std::string_view("enemy") : enemyId);
}

} // namespace drennholt
