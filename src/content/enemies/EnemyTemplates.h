#pragma once

namespace drennholt {

class SpawnManager;

/// The enemies' network templates, and what they leave behind: the mine and its blast.
void AddEnemyTemplates();
/// Tells the spawn director the mine and the kinds of enemies that have templates.
void WireEnemyKinds(SpawnManager& spawner);

} // namespace drennholt
