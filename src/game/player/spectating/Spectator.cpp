/*
 * A routine polls the match status every 0.3 s and turns it into calls: Stop while the player
 * lives, Start on the first poll after death, Tick after that. Start and Tick both choose a rig
 * through WatchFirstFrom, and GiveUp ends spectating when it finds none. MoveCamera then copies
 * the chosen rig's pose to the player's own camera, which Stop puts back from what Start saved.
 */
#include "game/player/spectating/Spectator.h"

#include "engine/ui/Button.h"
#include "game/player/FirstPersonController.h"
#include "game/player/PlayerEvents.h"
#include "game/player/Tags.h"

namespace drennholt {

namespace {

constexpr float kWatchInterval = 0.3f;
constexpr float kRefreshInterval = 1;
constexpr float kEndCheckInterval = 1;

} // namespace

void Spectator::SetUp() {
    spectatorPanel = World().FindTagged(kSpectatorPanelTag);
    mainUICanvasGroup = FindTagged<CanvasGroup>(kMainUiPanelTag);
    if (auto* next = FindTagged<Button>(kNextSpectatorTag))
        next->clicked.Connect(&character, &FirstPersonController::SpectateNextPlayer);
    if (auto* previous = FindTagged<Button>(kPrevSpectatorTag))
        previous->clicked.Connect(&character, &FirstPersonController::SpectatePreviousPlayer);
    ShowPanel(false);
    character.StartRoutine(Watch());
}

void Spectator::Start() {
    if (isSpectating || !character.playerCamera)
        return;
    // Set before the search, because GiveUp calls Stop, which restores nothing unless this is
    // true.
    isSpectating = true;
    const SceneObject& camera = character.playerCamera->Object();
    // The teleport to the safe area has the controller off, but only for a moment.
    saved = {camera.Parent(), camera.LocalPosition(), camera.LocalRotation(),
             character.characterController->IsEnabled() || character.isTeleporting};
    // Must follow the save above, or Stop would find the controller recorded as off.
    character.characterController->SetEnabled(false);

    RefreshTargets();
    if (WatchFirstFrom(0, 1))
        ShowPanel(true);
    else
        GiveUp();
}

// Harmless to repeat: Watch calls it on every poll while the player lives, and the exchange lets
// it through once for each Start.
void Spectator::Stop() {
    if (!std::exchange(isSpectating, false))
        return;
    observedPlayers.clear();
    currentPlayerIndex = 0;
    spectateTarget = nullptr;

    if (character.playerCamera) {
        SceneObject& camera = character.playerCamera->Object();
        // The old parent may have been destroyed in the meantime; the camera then goes back under
        // the character's cameraPlace.
        camera.SetParent(saved.cameraParent ? saved.cameraParent.Get() : character.cameraPlace.Get());
        camera.SetLocalPosition(saved.cameraPosition);
        camera.SetLocalRotation(saved.cameraRotation);
    }
    character.characterController->SetEnabled(saved.controllerEnabled && !character.isTeleporting);
    ShowPanel(false);
}

// When no rig in the list is watchable, Tick refreshes the list if that is due, searches again and
// gives up if need be.
void Spectator::Step(int direction) {
    if (isSpectating && !WatchFirstFrom(currentPlayerIndex + direction, direction))
        Tick();
}

void Spectator::MoveCamera() const {
    if (!spectateTarget || !character.playerCamera)
        return;
    SceneObject& camera = character.playerCamera->Object();
    // While the camera hangs under the death view, its pose is left to that view.
    const Ref<SceneObject>& deathView = Service<PlayerEvents>().cameraDeathLocation;
    if (!deathView || deathView != camera.Parent())
        camera.SetPose(spectateTarget->Position(), spectateTarget->Rotation());
}

Routine Spectator::Watch() {
    while (character.IsSpawned()) {
        if (!character.matchStatus->playerDead)
            Stop();
        else if (isSpectating)
            Tick();
        else
            Start();
        co_await Seconds(kWatchInterval);
    }
}

void Spectator::Tick() {
    // Repeated on each tick, in case something has switched the controller on since Start.
    character.characterController->SetEnabled(false);
    if (Time().Now() >= nextRefreshAt)
        RefreshTargets();
    if (!WatchFirstFrom(currentPlayerIndex, 1))
        GiveUp();
}

void Spectator::RefreshTargets() {
    nextRefreshAt = Time().Now() + kRefreshInterval;
    observedPlayers.clear();
    // The count before a rig is added is the index it will get. If the watched rig is no longer
    // watchable, that index falls to the next one, so the search moves forward from there.
    for (SpectatorCamera* rig : World().FindAll<SpectatorCamera>()) {
        // The view stays with its player when somebody ahead of them in the list has gone.
        if (spectateTarget == rig)
            currentPlayerIndex = TargetCount();
        if (rig->IsWatchable())
            observedPlayers.emplace_back(rig);
    }
}

bool Spectator::WatchFirstFrom(int index, int direction) {
    const int count = TargetCount();
    for (int tried = 0; tried < count; ++tried, index += direction) {
        // Adding count wraps a step back from the first rig: with 3 rigs, index -1 gives (-1 + 3)
        // % 3 = 2. An empty list never gets here, so there is no division by zero.
        currentPlayerIndex = (index + count) % count;
        if (const auto& rig = observedPlayers[currentPlayerIndex]; rig && rig->IsWatchable()) {
            spectateTarget = rig;
            return true;
        }
    }
    return false;
}

void Spectator::GiveUp() {
    // First, so that whoever ends the round may take the camera and keep it.
    Stop();
    // Watch calls Start again 0.3 s after a failed search, so without this limit the event would
    // fire on each poll. With it, polls at 0, 0.3, 0.6, 0.9 and 1.2 s raise it at 0 and 1.2.
    if (Time().Now() >= nextEndCheckAt) {
        nextEndCheckAt = Time().Now() + kEndCheckInterval;
        character.Guarded([] { Service<PlayerEvents>().nobodyLeftToWatch(); });
    }
}

void Spectator::ShowPanel(bool shown) const {
    if (spectatorPanel)
        spectatorPanel->SetActive(shown);
    if (mainUICanvasGroup) {
        // The HUD stays active but transparent, so it must also stop taking input, or its unseen
        // buttons could still be pressed.
        mainUICanvasGroup->alpha = shown ? 0 : 1;
        mainUICanvasGroup->interactable = mainUICanvasGroup->catchesPointers = !shown;
    }
}

} // namespace drennholt
