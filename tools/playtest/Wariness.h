#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace drennholt {

class SceneObject;
class FirstPersonController;

// What a careful player makes of the enemies that the current device's scene shows: where not to go, where
// not to look, and when to run. All of it reads the scene as it stands, as a player's eyes and ears would.

/// A round patch of floor that a careful player keeps out of, and leaves what lies there.
struct Danger {
    Vec3 centre;
    float radius = 0;

    bool Covers(Vec3 point) const { return Length(Horizontal(point - centre)) <= radius; }
};

/// The places that stay where they are for a while: a hound's territory, a blob of the bacteria's goo, the
/// floor under a ceiling hider that clings there and around one that has just dropped. A bot bakes them into
/// its way, and walks round.
std::vector<Danger> StandingDangers();
bool AnyCovers(const std::vector<Danger>& dangers, Vec3 point);

/// A smiler that shows itself to this peer's player and stares, near enough to be seen: a player who looks
/// at it once too often is chased, so a careful one turns away and waits for it to go. None when there is
/// nothing to look away from, as there is not for a player who has gone through the door back to the lab.
const SceneObject* StaringSmiler(const FirstPersonController& player);

/// An enemy that has this peer's player in its sights and comes for them, or none: a hound that barks or
/// chases, a bacteria or a ceiling hider that is out for blood, a smiler that chases. Whom it is after only
/// its holder knows, so a player near enough to it counts as hunted, as one would take it to be.
const SceneObject* Pursuer(const FirstPersonController& player);
/// What to run away from when the pursuer comes: a hound's home, since it gives up beyond its leash, and
/// else the pursuer itself.
Vec3 FleeFrom(const SceneObject& pursuer);

} // namespace drennholt
