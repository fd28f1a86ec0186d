/*
 * Three events lead to SpawnPlayer: a second after creation, this object's own network spawn, and
 * the local player's joining. Whichever first finds a session and a local player spawns the
 * character, and later calls do nothing once LocalPlayerObject() is set.
 */
#include "game/player/sandbox/PlayerSpawner2.h"

#include "game/player/PlayerSpawner.h"
#include "net/session/NetworkRunner.h"

namespace drennholt {

void PlayerSpawner2::OnPlayerJoined(PlayerId player) {
    if (player == Runner()->LocalPlayer())
        SpawnPlayer();
}

Routine PlayerSpawner2::SpawnLater() {
    co_await Seconds(1);
    SpawnPlayer();
}

void PlayerSpawner2::SpawnPlayer() const {
    NetworkRunner* session = NetworkRunner::instance();
    if (!session)
        LogError("PlayerSpawner2: There is no session runner.");
    else if (session->LocalPlayer() == kNoPlayer)
        LogError("Local player reference is None. Cannot spawn player.");
    else if (!session->LocalPlayerObject() && !(playerPrefab && SpawnLocalPlayer(*session, *playerPrefab)))
        LogError("Failed to spawn player asynchronously.");
}

} // namespace drennholt
