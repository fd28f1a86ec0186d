#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace drennholt {

/// What this peer's player did in the round, for the contracts at its end. Each round's notes are
/// forgotten at its reset; that the run has started is remembered for the whole game.
class RunTrackers {
public:
    /// True the first time in a game, which is the only time that a run start is recorded.
    bool MarkRunStarted();

    void NoteDamageTaken() { round.damageTaken = true; }
    void NoteSprintBoostUsed() { ++round.sprintBoostUses; }
    /// A blank id counts as "enemy". Meeting one kind twice counts twice.
    void NoteEnemyEncountered(std::string_view enemyId);

    bool DamageTaken() const { return round.damageTaken; }
    int SprintBoostUses() const { return round.sprintBoostUses; }
    const std::vector<std::string>& EnemiesEncountered() const { return round.enemies; }

    void ForgetRound() { round = {}; }

private:
    struct Round {
        bool damageTaken = false;
        int sprintBoostUses = 0;
        std::vector<std::string> enemies;
    };

    bool runStartRecorded = false;
    Round round;
};

} // namespace drennholt
