/*
 * Raises the tutorial's `returned` flag when an object with the player tag enters, and does
 * nothing without a tutorial instance.
 */
#include "game/run/TriggerEnterTutorial.h"

#include "engine/physics/Collider.h"
#include "game/player/Tags.h"
#include "game/run/TutorialManager.h"

namespace drennholt {

void TriggerEnterTutorial::OnTriggerEnter(Collider& other) {
    if (other.Object().Tag() != kPlayerTag)
        return;
    if (TutorialManager* tutorial = TutorialManager::instance())
        tutorial->returned = true;
}

} // namespace drennholt
