#include "game/run/RunTrackers.h"

#include "engine/core/Text.h"

namespace drennholt {

bool RunTrackers::MarkRunStarted() {
    if (runStartedRecorded)
        return false;
    Clear();
    runStartedRecorded = true;
    return true;
}

void RunTrackers::NoteEnemyEncountered(std::string_view enemyId) {
    enemies.emplace_back(Trim(enemyId).empty() ? std::string_view("enemy") : enemyId);
}

} // namespace drennholt
