#pragma once

#include "engine/scene/Routine.h"
#include "net/protocol/Ids.h"
#include "playtest/Bot.h"

#include <span>
#include <string_view>

namespace drennholt {

class FirstPersonController;
class SceneObject;

// How a bot meets each kind of enemy, and what it looks for in it.

/// Near enough for the bat.
inline constexpr float kSwingReach = 1.6f;

/// Neither dead nor dying.
bool Alive(const FirstPersonController& player);
/// Dead, dying or short of full health.
bool Hurt(const FirstPersonController& player);
/// Dead, for the kinds that can be.
bool Downed(const SceneObject& enemy);

/// One kind's meeting with a bot.
struct Meeting {
    /// The class, which names its template and its entry in the levels' tables.
    std::string_view kind;
    /// The tag of the level's points at which it is spawned.
    std::string_view spawnTag;
    /// What the victim does once the kind is there; it ends once the victim is hurt.
    Task<void> (*stage)(Ref<Bot>, Ref<SceneObject>);
    /// What it is known for, which it must have done by the time it hurts the victim; looked at every frame
    /// of the meeting, as this peer sees it.
    bool (*knownFor)(const SceneObject&);
    std::string_view knownForText;
    /// It dies to the bat.
    bool damageable = false;
    /// It chooses its victim itself: whoever it haunts stages the meeting, wherever they are.
    bool choosesVictim = false;
    /// It comes where the victim can see it, facing them, since it sees only what lies ahead of it.
    bool inSight = false;
};

/// Every kind, those that kill at once last, since their victim's death may end the round.
std::span<const Meeting> Meetings();

/// Of the points of the kind's tag, the one nearest to a dozen metres from the victim; for a kind that comes
/// in sight, of those that the victim's eyes reach, when there are any, and facing the victim. Of those whose
/// way to the victim keeps nearer to it than to any of `others`, where there are any: a kind that goes for
/// the nearest player would turn aside to them on the way. None when it could not be spawned.
Ref<SceneObject> SpawnNear(const Meeting& meeting, const FirstPersonController& victim,
                           std::span<const Vec3> others);
/// This peer's copy of a networked object, such as the kind that another's meeting spawned.
Ref<SceneObject> Local(NetworkId id);
/// Despawns what the meeting spawned. Goo without its bacteria would wake nothing, and the level would keep
/// it until it is cleared.
void Dismiss(const Ref<SceneObject>& enemy);
/// The level's own mines would come between a kind and its meeting, and the bot finds no way past one that
/// lies in a corridor. Whoever holds them clears them, and each member looks at the ground again.
Task<void> ClearMines(Ref<Bot> bot);

} // namespace drennholt
