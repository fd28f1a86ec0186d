#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace drennholt {

/// Marks its kind as met on this device each time its object is enabled, and records the encounter once a
/// quota cycle for the run's contracts. Every peer does so, whether or not its player ever sees the enemy.
class EnemyLocator : public Component {
public:
    explicit EnemyLocator(std::string enemyCode = {}) : enemyCode(std::move(enemyCode)) {}

    /// The kind's key in the preferences and its id in the contracts and the intel panel.
    std::string enemyCode;
    /// The quota cycle that last took this object's encounter; -1 for none.
    int recordedEncounterRun = -1;

private:
    void OnEnable() override;
};

} // namespace drennholt
