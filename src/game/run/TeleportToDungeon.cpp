/*
 * Moves the character named in an interaction message onto the object that carries the dungeon
 * entrance tag. The constructor binds the message to the handler, which looks the entrance up
 * afresh on every call, and leaves the player alone when none is found. The move itself is
 * bracketed by `isTeleporting` and by switching the character controller off and on.
 */
#include "game/run/TeleportToDungeon.h"

#include "engine/core/Log.h"
#include "engine/scene/Device.h"
#include "game/player/FirstPersonController.h"
#include "game/player/interaction/InteractionRaycaster.h"
#include "game/run/DungeonDoor.h"

namespace drennholt {

namespace {

std::string Show(Vec3 point) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", point.x, point.y, point.z);
}

} // namespace

TeleportToDungeon::TeleportToDungeon() {
    Receive(std::string(kInteractionMessage), &TeleportToDungeon::Interaction);
}

void TeleportToDungeon::Interaction(SceneObject* player) {
    if (!player)
        return;
    LogInfo("Interaction called by player: {}", player->name);
    const SceneObject* entrance = World().FindTagged(DungeonDoor::kEntranceTag);
    if (!entrance) {
        LogError("DungeonEntrance not found!");
        return;
    }
    LogInfo("DungeonEntrance found at position: {}", Show(entrance->Position()));
    LogInfo("Teleporting player: {} to new position: {}", player->name, Show(entrance->Position()));
    auto* character = player->Get<FirstPersonController>();
    if (!character)
        return;
    // A plain move, which the character's own stream carries to the others.
    character->isTeleporting = true;
    character->characterController->SetEnabled(false);
    player->SetPosition(entrance->Position());
    player->SetRotation(entrance->Rotation());
    // Comes after both the position and the rotation, so that the controller is off for the whole
    // move.
    character->ActivateController();
    character->isTeleporting = false;
    // The three place flags change together, so that just one of them is true afterwards.
    character->playerInLevel = true;
    character->playerInBetween = false;
    character->playerInLab = false;
}

} // namespace drennholt
