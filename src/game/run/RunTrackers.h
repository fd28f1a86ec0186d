#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace drennholt {

/// What this peer's player did in the round, for the contracts at its end. Reports come only once the
/// game has started, and each round's are forgotten at its reset.
class RunTrackers {
public:
    /// False, and nothing changes, unless the run start has not been recorded since the last completion.
    bool MarkRunStarted();
    bool IsRunStartRecorded() const { return runStartedRecorded; }

    void NoteDamageTaken() { damageTaken = true; }
    void NoteSprintBoostUsed() { ++sprintBoostUses; }
    /// A blank id counts as "enemy". Meeting one kind twice counts twice.
    void NoteEnemyEncountered(std::string_view enemyId);

    bool DamageTaken() const { return damageTaken; }
    int SprintBoostUses() const { return sprintBoostUses; }
    const std::vector<std::string>& EnemiesEncountered() const { return enemies; }

    /// Also lets the next run start be recorded.
    void Clear() { *this = {}; }

private:
    bool runStartedRecorded = false;
    bool damageTaken = false;
    int sprintBoostUses = 0;
    std::vector<std::string> enemies;
};

} // namespace drennholt
