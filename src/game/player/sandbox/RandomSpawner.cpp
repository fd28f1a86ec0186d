/*
 * Each try picks a random point in a disc around the first character found, casts a ray down from
 * there, and spawns a random template where it meets ground.
 */
#include "game/player/sandbox/RandomSpawner.h"

#include "engine/scene/Device.h"
#include "game/player/FirstPersonController.h"
#include "net/session/NetworkRunner.h"

namespace drennholt {

void RandomSpawner::SpawnObjects() const {
    const auto* character = World().Find<FirstPersonController>();
    if (!character || prefabsToSpawn.empty())
        return;
    for (int count = 0; count < numberOfObjects; ++count) {
        const Vec2 offset = Rng().InsideUnitCircle() * spawnRadius;
        // The ray starts one unit above the character's position, and the disc's y becomes the
        // world's z.
        const Vec3 above = character->Object().Position() + Vec3(offset.x, 1, offset.y);
        const Quat rotation = Euler(0, Rng().Range(0.0f, 360.0f), 0);
        if (const auto ground = Raycast(above, -kUp, kLongestRay, {Layer::Default, Triggers::Ignore}))
            character->Runner()->Spawn(*Rng().Pick(prefabsToSpawn), ground->point, rotation);
    }
}

} // namespace drennholt
