#pragma once

#include <map>
#include <string>

namespace drennholt {

/// What the spawn director needs of a kind of enemy. A level's enemy table names kinds by their class name,
/// and the scene tells the director which of those names it knows.
struct EnemySettings {
    /// Its name among the `NetworkTemplates`.
    std::string enemyPrefab;
    /// What it costs against a level's `maxPowerLevel`.
    int enemyPowerLevel = 0;
    /// At most one of the kind in a round.
    bool onlyOneSpawns = false;

    /// Every kind in assets/data/enemies.yaml, by the class name that the levels' tables use. Throws
    /// `AssetError`.
    static std::map<std::string, EnemySettings, std::less<>> LoadAll();
};

} // namespace drennholt
