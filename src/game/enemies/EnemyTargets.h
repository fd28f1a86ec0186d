#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "net/protocol/Ids.h"

#include <vector>

namespace drennholt {

class RangeSensor;
class SceneObject;

// How an enemy finds its players and its way. All of it asks the current device's scene as it stands.

/// The alive test: neither dead nor dying. An object without a player status counts as alive.
bool IsAliveTarget(const SceneObject& player);
/// The strict test of the kinds that hunt only in the level: the status must be there, alive, and the
/// player in the level.
bool IsAliveInLevel(const SceneObject& player);

/// The active objects tagged "Player" that pass `IsAliveTarget`, in the scene's order.
std::vector<SceneObject*> LivingPlayers();
/// Of them, the nearest to `from` within `range`, or none.
SceneObject* NearestLivingPlayer(Vec3 from, float range);
/// What the sensor sees that is tagged "Player" and alive, nearest first.
std::vector<SceneObject*> SeenPlayers(RangeSensor& sensor);

/// The level's waypoints: the active objects tagged "AINode".
std::vector<Ref<SceneObject>> Waypoints();

/// Who hit: the input authority of the network object on `attacker` or above it, or `kNoPlayer`.
PlayerId AttackerIdOf(const SceneObject* attacker);
/// The registered object of a player still in the session, or none: where a hurt enemy turns.
SceneObject* PlayerObjectOf(PlayerId player);

} // namespace drennholt
