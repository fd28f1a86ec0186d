/*
 * Opens and closes the panel for a new room and creates the room from what was entered.
 * OpenCreateRoom fills in creator and region and lets the screen grow; CreateRoom starts a routine
 * that checks the name, builds the options and waits for the runner. Success opens the room panel,
 * failure goes to the lobby's toast, and either way the creation panel closes. isCreatingRoom
 * keeps a second creation out while the first one waits.
 */
#include "game/lobby/RoomCreator.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "game/lobby/Regions.h"
#include "game/lobby/RoomManager.h"
#include "game/lobby/RoomManagerPlayer.h"
#include "game/profile/PlayerNameValidator.h"
#include "net/session/NetworkRunner.h"

namespace drennholt {

void RoomCreator::OnStart() {
    ResolveReferences();
    if (roomNameInputField)
        roomNameInputField->characterLimit = kMaxRoomNameLength;
}

void RoomCreator::ResolveReferences() {
    // Fills only the references that are still empty, so those assigned beforehand win.
    if (!runner)
        runner = NetworkRunner::instance();
    if (!roomManager)
        roomManager = World().Find<RoomManagerPlayer>(Inactive::Include);
    if (!lobbyRoomManager)
        lobbyRoomManager = World().Find<RoomManager>(Inactive::Include);
}

void RoomCreator::OpenCreateRoom() {
    try {
        ResolveReferences();
        if (creatorNameText)
            PlayerNameValidator::ApplyToText(creatorNameText.Get(),
                                             PlayerNameValidator::GetSavedDisplayName("Unknown"), "Unknown");
        else
            LogError("RoomCreator.OpenCreateRoom: creatorNameText is not assigned.");

        // The region of a running runner comes first; the lobby's cached one stands in while there
        // is none.
        std::string region = runner && runner->IsRunning() ? runner->Region() : std::string();
        if (region.empty() && lobbyRoomManager)
            region = lobbyRoomManager->cachedRegion;
        std::string shown = "Unknown Region";
        if (region.empty()) {
            if (!runner)
                LogWarning("RoomCreator.OpenCreateRoom: NetworkRunner was not found.");
            else if (!runner->IsRunning())
                LogWarning("RoomCreator.OpenCreateRoom: Runner.LobbyInfo is null.");
            else
                LogWarning("RoomCreator.OpenCreateRoom: Runner.LobbyInfo.Region is null or empty.");
        } else {
            LogInfo("Current Region: {}", region);
            shown = GetRegionDisplayName(region);
        }
        if (regionText)
            regionText->SetText(shown);
        else
            LogError("RoomCreator.OpenCreateRoom: regionText is not assigned.");

        if (!createRoomPanel)
            return LogError("RoomCreator.OpenCreateRoom: createRoomPanel is not assigned.");
        createRoomPanel->SetActive(true);
        if (!createRoomScreen)
            return LogError("RoomCreator.OpenCreateRoom: createRoomScreen is not assigned.");
        // Starts from nothing so that the tween has something to grow from; an earlier opening may
        // have left the scale at 1.
        createRoomScreen->SetLocalScale(Vec3(0));
        scaling = TweenTo(ScaleOf(createRoomScreen), Vec3(1), kPopSeconds).Eased(Ease::OutBack);
    } catch (const std::exception& error) {
        LogError("RoomCreator.OpenCreateRoom failed: {}", error.what());
    }
}

void RoomCreator::CloseCreateRoom() {
    // With no screen to shrink there is no animation to wait for, and the panel is hidden at once.
    if (!createRoomScreen) {
        if (createRoomPanel)
            createRoomPanel->SetActive(false);
        return;
    }
    // The panel is hidden when the tween completes, since hiding it now would hide the shrinking
    // too. The callback holds its own reference to the panel and does not need this object.
    scaling = TweenTo(ScaleOf(createRoomScreen), Vec3(0), kPopSeconds)
                  .Eased(Ease::InBack)
                  .OnComplete([panel = createRoomPanel] {
                      if (panel)
                          panel->SetActive(false);
                  });
}

void RoomCreator::CreateRoom() {
    StartRoutine(CreateRoomAsync());
}

Routine RoomCreator::CreateRoomAsync() {
    // The flag is set further down, but nothing waits before that line, so a second call cannot
    // slip in between. The early exits come before it too and have nothing to reset.
    if (isCreatingRoom)
        co_return;
    ResolveReferences();
    // Asked for anew, because ResolveReferences keeps a runner it already has, while the lobby
    // replaces runners when it refreshes or switches region.
    runner = NetworkRunner::instance();
    if (!roomNameInputField) {
        LogError("RoomCreator.CreateRoom: roomNameInputField is not assigned.");
        co_return;
    }
    const std::string name = Trim(roomNameInputField->Text());
    if (name.empty()) {
        if (debugMode)
            LogError("Room name is empty. Please enter a valid room name.");
        co_return;
    }
    if (!runner) {
        LogError("RoomCreator.CreateRoom: NetworkRunner was not found.");
        co_return;
    }
    roomNameInputField->SetTextSilently(name);
    // The room list reads these properties back: "CreatorName" fills the creator label of a row,
    // and "GameStartState" tells whether the room is starting.
    RoomOptions options{.name = name,
                        .properties = {{"CreatorName", PlayerNameValidator::GetSavedDisplayName("Unknown")},
                                       {"GameStartState", "Lobby"}}};
    // The toggle says private and the option says visible, hence the negation.
    if (togglePrivateRoom)
        options.isVisible = !togglePrivateRoom->IsOn();
    else
        LogWarning("RoomCreator.CreateRoom: togglePrivateRoom is not assigned. Defaulting to a public room.");
    options.region = lobbyRoomManager ? lobbyRoomManager->FixedRegion() : std::string();
    isCreatingRoom = true;

    try {
        // The routine holds its own reference across the wait, as OpenCreateRoom may set the
        // member meanwhile.
        const Ref<NetworkRunner> creating = runner;
        const ShutdownReason result = co_await creating->CreateRoom(options);
        if (result != ShutdownReason::Ok) {
            if (debugMode)
                LogError("Failed to create room: {}", EnumName(result));
            // Unlike a bare log, the toast tells the player why nothing happened.
            const std::string message = result == ShutdownReason::RoomNameInUse
                                            ? "A room of that name already exists."
                                            : "Unable to create the room right now. Please try again.";
            if (lobbyRoomManager)
                lobbyRoomManager->ShowErrorMessage(message);
        } else {
            if (debugMode)
                LogInfo("Room successfully created!");
            if (!roomManager)
                roomManager = World().Find<RoomManagerPlayer>(Inactive::Include);
            if (roomManager)
                roomManager->OpenRoomPanel();
            else
                LogError("RoomCreator.CreateRoom: RoomManagerPlayer was not found after creating the room.");
        }
    } catch (const std::exception& error) {
        LogError("RoomCreator.CreateRoom failed: {}", error.what());
    }
    // Reached after success, failure and exception alike; if the flag stayed set, no further room
    // could be created.
    isCreatingRoom = false;
    CloseCreateRoom();
}

} // namespace drennholt
