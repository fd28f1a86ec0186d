#include "game/run/OpenPortal.h"

#include "engine/core/Log.h"
#include "game/items/ItemObject.h"
#include "game/player/FirstPersonController.h"
#include "game/player/interaction/InteractionRaycaster.h"
#include "game/player/interaction/ScreenMessageInteract.h"
#include "game/profile/AdsSystem.h"
#include "game/profile/FirebasePlayerAnalytics.h"
#include "game/run/ButtonMove.h"
#include "game/run/ClockNetworkManager.h"
#include "game/run/RoundEvents.h"
#include "game/run/RoundManager.h"
#include "game/run/SpawnManager.h"
#include "net/session/NetworkRunner.h"
#include "net/session/NetworkTransform.h"

namespace drennholt {

namespace {

constexpr std::string_view kRoomShown[] = {"Level 0 Room activated.",   "Habitable Zone Room activated.",
                                           "Level Fun Room activated.", "Poolrooms Room activated.",
                                           "Level 8 Room activated.",   "Level 2 Room activated."};
/// What a dying enemy becomes, and what it was: the clean-up takes both.
constexpr std::string_view kEnemyTags[] = {"Enemy", "DeadEnemy"};
constexpr std::string_view kDeleteVolumeTag = "DeleteVolume";
constexpr std::string_view kPopUpAdsTag = "PlayerPopUpAds";

std::optional<std::size_t> IndexOf(RoomLevel level) {
    const auto index = static_cast<std::size_t>(level);
    return index < std::size(kRoomShown) ? std::optional(index) : std::nullopt;
}

void MoveTo(SceneObject& player, Vec3 position, Quat rotation) {
    if (auto* transform = player.Get<NetworkTransform>())
        transform->Teleport(position, rotation);
    else {
        player.SetPosition(position);
        player.SetRotation(rotation);
    }
}

/// This peer's player's object, if the runner knows it.
SceneObject* LocalPlayerObject(const NetworkRunner* runner) {
    if (!runner)
        return nullptr;
    const Ref<NetworkObject> object = runner->LocalPlayerObject();
    return object ? &object->Object() : nullptr;
}

void DespawnIfHeld(SceneObject& object, std::string_view what, std::string_view why = {}) {
    NetworkObject* network = object.Get<NetworkObject>();
    if (!network || !network->IsValid() || !network->HasStateAuthority())
        return;
    LogDebug("Despawning {}: {}{}", what, object.name, why);
    network->Despawn();
}

} // namespace

void OpenPortal::OnCreate() {
    BecomeInstance();
    roundTest = Object().Get<RoundManager>();
    if (SceneObject* ads = World().FindTagged(kPopUpAdsTag))
        ads->SetActive(false);
    RoundEvents& events = Service<RoundEvents>();
    events.portalCloseForced.Connect(this, &OpenPortal::ForceEndGate);
    events.roundReset.Connect(this, [this] { closingResetHeard = true; });
    // The level chosen on the computer shows behind an open door at once.
    events.roomLevelShown.Connect(this, [this](RoomLevel level) {
        if (HasStateAuthority())
            SelectedRoom = level;
    });
    DeactivateRooms();
}

void OpenPortal::OnStateAuthorityChanged() {
    if (!HasStateAuthority() || !roundTest || !IsSpawned())
        return;
    RoundManager& round = *roundTest;
    // The old holder went between the closing's reset step on this peer and its own: the players would stay
    // in the level's state until the next round.
    if (closingResetDue && !closingResetHeard)
        round.PerformRoundReset();
    if (doorSequence.IsRunning()) {
        // The door's callback marks the portal busy only on the holder of that moment. A peer that takes over
        // while its door still moves, the old holder gone before the others heard that mark, marks it now:
        // else the lever would take a press in the closing sequence for another close, and end a second day.
        if (!round.portalOpening)
            round.SetPortalOpening(true);
    } else if (round.portalOpening && DoorOpen != round.portalOpen) {
        // This peer's door finished before the room knew that the old holder had gone, and nobody took the
        // last step: the portal would stay busy for good.
        round.SetPortalOpen(DoorOpen);
        round.SetPortalOpening(false);
        // What the old holder left in the level is this peer's now, and its own clean-up has been and gone.
        if (!DoorOpen)
            DeactivateAllRoomsDeleteItems();
    }
}

OpenPortal::State OpenPortal::CurrentState() const {
    if (!IsSpawned() || !roundTest)
        return State::Shut;
    if (roundTest->portalOpening)
        return DoorOpen ? State::Opening : State::Closing;
    return roundTest->portalOpen ? State::Open : State::Shut;
}

std::string_view OpenPortal::PromptTerm() const {
    switch (CurrentState()) {
    case State::Shut: return "OpenPortal";
    case State::Open: return "Close Portal";
    default: return "PortalOpening";
    }
}

// The lever.

void OpenPortal::Interaction() {
    if (!IsSpawned() || !roundTest)
        return;
    RoundManager& round = *roundTest;
    if (round.playerInButton) {
        round.ShowPortalInteractionError();
        Track("blocked_player_in_button");
    } else if (round.playerInComputer || round.playerInSalesComputer) {
        round.ShowPortalInteractionError();
        Track("blocked_computer");
    } else if (round.portalOpening) {
        Track("blocked_already_opening");
    } else if (round.salesAreaOpen()) {
        round.ShowPortalInteractionError();
        Track("blocked_sales_open");
    } else {
        StartButton();
    }
}

void OpenPortal::StartButton() {
    Track("button_pressed");
    roundTest->SetPlayerInButton(true);
    StartRoutine(TeleportRoutine());
    if (roundTest->portalOpen) {
        Diagnostic("Portal is Open, so Stopping Clock and Closing Portal!");
        if (ClockNetworkManager* clock = World().Find<ClockNetworkManager>())
            clock->ResetClock();
    }
}

void OpenPortal::TeleportPlayerButton() {
    StartRoutine(TeleportRoutine());
}

Routine OpenPortal::TeleportRoutine() {
    SceneObject* found = LocalPlayerObject(Runner().Get());
    auto* player = found ? found->Get<FirstPersonController>() : nullptr;
    if (!player) {
        // Else the lever stays taken for good.
        if (roundTest)
            roundTest->SetPlayerInButton(false);
        co_return;
    }
    Ref<FirstPersonController> character = *player;
    player->isTeleporting = true;
    player->characterController->SetEnabled(false);

    const SceneObject* spot = roundTest->buttonTransform.Get();
    const Vec3 target = spot ? spot->Position() : player->Object().Position();
    const Quat turn = spot ? spot->Rotation() : player->Object().Rotation();
    Diagnostic(fmt::format("Teleporting player to ({}, {}, {})", target.x, target.y, target.z));

    const Vec3 from = player->Object().Position();
    const Quat fromTurn = player->Object().Rotation();
    for (double elapsed = 0; elapsed < kSmoothMoveSeconds;) {
        co_await NextFrame();
        if (!character)
            co_return;
        elapsed += Time().Delta();
        const float t = Clamp01(static_cast<float>(elapsed / kSmoothMoveSeconds));
        MoveTo(character->Object(), Lerp(from, target, t), Lerp(fromTurn, turn, t));
    }
    MoveTo(character->Object(), target, turn);
    character->isTeleporting = false;
    character->ButtonPressing();
    StartRoutine(DelayPress());
}

Routine OpenPortal::DelayPress() {
    co_await Seconds(kPressDelay);
    StartRoutine(ReturnControls());
    if (buttonPress)
        buttonPress->MoveDownAndUp();
    co_await Seconds(kLeverDelay);
    PortalInteract();
}

Routine OpenPortal::ReturnControls() {
    co_await Seconds(kControlsDelay);
    SceneObject* found = LocalPlayerObject(Runner().Get());
    if (auto* player = found ? found->Get<FirstPersonController>() : nullptr) {
        player->ActivateController();
        roundTest->SetPlayerInButton(false);
    }
}

void OpenPortal::PortalInteract() {
    if (!HasStateAuthority())
        return RequestInteractRPC();
    // A press made while the shared flags still looked still can reach a new holder after the door has begun
    // to move: the open or close is under way, and a second would end another day or build another level.
    if (roundTest && (roundTest->portalOpening || DoorOpen != roundTest->portalOpen)) {
        Track("blocked_already_opening");
        return;
    }
    InteractionRPC();
}

// The broadcasts.

void OpenPortal::OnInteraction() {
    RoundManager& round = *roundTest;
    if (round.portalOpen) {
        Track("close_requested");
        DoorOpen = false;
        levelGenerated = false;
        if (HasStateAuthority())
            round.DecreaseDayRpc();
    } else {
        Track("open_requested");
        DoorOpen = true;
        levelGenerated = true;
        SelectedRoom = round.selectedRoomLevel.Get();
        round.RegenerateDungeon();
    }
    Diagnostic(fmt::format("Interaction completed. DoorOpen: {}, LevelGenerated: {}", DoorOpen.Get(),
                           levelGenerated.Get()));
}

void OpenPortal::ForceEndGate() {
    if (IsSpawned() && roundTest && roundTest->portalOpen && !roundTest->portalOpening)
        ClosePortal();
}

void OpenPortal::ClosePortal() {
    if (!roundTest->portalOpen || roundTest->portalOpening)
        Track("close_blocked");
    else if (!DoorOpen)
        Track("close_blocked_door_closed");
    else if (HasStateAuthority())
        ClosePortalRPC();
    else
        RequestClosePortalRPC();
}

void OpenPortal::OnClosePortal() {
    DoorOpen = false;
    levelGenerated = false;
    if (HasStateAuthority())
        roundTest->DecreaseDayRpc();
}

// The door.

void OpenPortal::DoorStateChanged() {
    RoundManager& round = *roundTest;
    if (DoorOpen) {
        Track("door_open_animation");
        if (round.HasStateAuthority())
            round.SetPortalOpening(true);
        ActivateRoom(SelectedRoom);
        doorSequence = StartRoutine(OpenPortalRoutine());
        Service<RoundEvents>().portalDoorOpened();
    } else {
        Track("door_close_animation");
        if (round.HasStateAuthority())
            round.SetPortalOpening(true);
        closingResetDue = closingResetHeard = false;
        doorSequence = StartRoutine(ClosePortalRoutine());
        Diagnostic("Portal closed, deactivating all rooms.");
    }
    RefreshPrompt();
}

void OpenPortal::RoomLevelChanged() {
    if (DoorOpen)
        ActivateRoom(SelectedRoom);
}

void OpenPortal::ActivateRoom(RoomLevel level) {
    DeactivateRooms();
    const auto index = IndexOf(level);
    if (!index) {
        LogInfo("No room activated.");
        return;
    }
    if (rooms[*index])
        rooms[*index]->SetActive(true);
    Diagnostic(kRoomShown[*index]);
}

void OpenPortal::DeactivateRooms() {
    for (const Ref<SceneObject>& room : rooms)
        if (room)
            room->SetActive(false);
}

Routine OpenPortal::OpenPortalRoutine() {
    if (portalAS)
        portalAS->Play(portalOpenClip);
    doorAnimated(true);
    // A peer that heard of the opening late, its door still moving when the room already says that it stands
    // open, opens its doorway with everyone else's: else its player would find the way shut behind an open
    // door, and walk into the collider for as long as the news was late.
    const double opensAt = Time().Now() + kOpeningSeconds;
    co_await Until([this, opensAt] {
        return Time().Now() >= opensAt || (roundTest->portalOpen && !roundTest->portalOpening);
    });
    Diagnostic("Calling portal opening false");
    // Whoever holds the controller by now.
    if (roundTest->HasStateAuthority()) {
        roundTest->SetPortalOpen(true);
        roundTest->SetPortalOpening(false);
    }
    if (portalCollider)
        portalCollider->SetEnabled(false);
    RefreshPrompt();
}

Routine OpenPortal::ClosePortalRoutine() {
    if (roundTest->HasStateAuthority())
        roundTest->TeleportPlayersInbetween();
    if (portalAS) {
        portalAS->Stop();
        portalAS->Play(portalCloseClip);
    }
    doorAnimated(false);
    if (portalCollider)
        portalCollider->SetEnabled(true);
    co_await Seconds(kBoardDelay);
    Service<RoundEvents>().playersBoardWanted();
    co_await Seconds(kResetDelay);
    closingResetDue = true;
    if (roundTest->HasStateAuthority())
        roundTest->PerformRoundReset();
    co_await Seconds(kDaysLeftDelay);
    Service<RoundEvents>().daysLeftBannerWanted();
    co_await Seconds(kCleanUpDelay);
    if (roundTest->HasStateAuthority()) {
        roundTest->SetPortalOpening(false);
        roundTest->SetPortalOpen(false);
    }
    DeactivateAllRoomsDeleteItems();
    RefreshPrompt();
    if (IsSinglePlayerRunner())
        StartRoutine(DelayADS());
}

bool OpenPortal::IsSinglePlayerRunner() const {
    if (!Runner()) {
        LogWarning("OpenPortal skipped interstitial because Runner is not ready.");
        return false;
    }
    return Runner()->IsSinglePlayer();
}

void OpenPortal::DeactivateAllRoomsDeleteItems() {
    DeactivateRooms();
    if (SpawnManager* spawner = SpawnManager::instance())
        spawner->StopSpawning();
    for (ItemObject* item : World().FindAll<ItemObject>())
        if (!item->itemInLab)
            DespawnIfHeld(item->Object(), "item", " because itemInLab is false.");
    for (std::string_view tag : kEnemyTags)
        for (SceneObject* enemy : World().FindAllTagged(tag))
            DespawnIfHeld(*enemy, "enemy");
    Service<RoundEvents>().levelCleared();
    for (SceneObject* volume : World().FindAllTagged(kDeleteVolumeTag)) {
        LogDebug("Deleted DeleteVolume object: {}", volume->name);
        volume->Destroy();
    }
}

Routine OpenPortal::DelayADS() {
    co_await Seconds(kAdDelay);
    if (!Runner() || !Runner()->IsSinglePlayer())
        co_return;
    for (double waited = 0; waited < kAdTimeout; waited += Time().UnscaledDelta()) {
        if (Runner() && !Runner()->IsSinglePlayer())
            co_return;
        if (AdsSystem::instance()) {
            AdsSystem::OnShow_Interstitial();
            co_return;
        }
        co_await NextFrame();
    }
    LogWarning("OpenPortal timed out waiting to show an interstitial.");
}

void OpenPortal::RefreshPrompt() {
    if (portalButtonText)
        portalButtonText->UpdateMessage();
}

void OpenPortal::Track(std::string_view action) const {
    if (!roundTest || !IsSpawned())
        return;
    const RoundManager& round = *roundTest;
    const RoomLevel level = action == "open_requested" ? round.selectedRoomLevel.Get() : SelectedRoom.Get();
    FirebasePlayerAnalytics::TrackPortalState(action, RoomLevelName(level), round.currentRun,
                                              round.portalOpen, round.portalOpening);
}

void OpenPortal::Diagnostic(std::string_view line) const {
    if (debugMode)
        LogDebug("{}", line);
}

PortalLever::PortalLever() {
    Receive(std::string(kInteractionMessage), &PortalLever::Press);
}

void PortalLever::Press() {
    if (OpenPortal* portal = OpenPortal::instance())
        portal->Interaction();
}

} // namespace drennholt
