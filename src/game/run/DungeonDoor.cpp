/*
 * Moves the local player through a door when the interaction message arrives, then matches the
 * surroundings to the new side. TeleportPlayer does the move, updates the player's level and
 * tunnel flags and tells the HUD about the clock through RoundEvents; Interaction changes ambience
 * and echo only if that succeeded.
 */
#include "game/run/DungeonDoor.h"

#include "engine/core/Log.h"
#include "game/player/FirstPersonController.h"
#include "game/player/PlayerManager.h"
#include "game/player/interaction/InteractionRaycaster.h"
#include "game/player/voice/MultiplayerAudioController.h"
#include "game/run/AmbienceManager.h"
#include "game/run/RoundEvents.h"

namespace drennholt {

DungeonDoor::DungeonDoor(bool returnDoor) : returnDoor(returnDoor) {
    Receive(std::string(kInteractionMessage), &DungeonDoor::Interaction);
}

void DungeonDoor::Interaction() {
    LogInfo("Interaction triggered");
    // A failed teleport leaves sound and flags as they were, since the player is still on the old
    // side.
    if (!TeleportPlayer())
        return;
    if (AmbienceManager* ambience = AmbienceManager::instance()) {
        if (returnDoor)
            ambience->StartLabAmbience();
        else
            ambience->StartLevelAmbience();
    }
    if (const MultiplayerAudioController* audio = MultiplayerAudioController::instance())
        audio->StartEchoEffect(!returnDoor);
}

bool DungeonDoor::TeleportPlayer() {
    FirstPersonController* player = LocalCharacter();
    if (!player) {
        LogWarning("DungeonDoor: local player controller not found.");
        return false;
    }
    const std::string_view tag = returnDoor ? kReturnTag : kEntranceTag;
    // Tags are plain names here, so none is unknown: a missing target is all that can fail.
    const SceneObject* target = World().FindTagged(tag);
    if (!target) {
        LogWarning("DungeonDoor: teleport target with tag '{}' was not found.", tag);
        return false;
    }
    player->TeleportSelf(*target);
    RoundEvents& events = Service<RoundEvents>();
    if (returnDoor) {
        // The flags change before the events go out, because NotificationManager reads
        // playerInBetween when it decides whether the hour panel may show or hide.
        player->playerInLevel = false;
        player->playerInBetween = true;
        bool clockRunning = false;
        // A question put as an event: a listener writes the answer into the variable, and with no
        // listener it stays false and the panel is not asked for.
        events.clockRunningWanted(clockRunning);
        if (clockRunning)
            events.hourPanelShown(false);
    } else {
        player->playerInLevel = true;
        player->playerInBetween = false;
        events.hourPanelHidden(false);
    }
    return true;
}

} // namespace drennholt
