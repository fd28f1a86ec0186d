#pragma once

#include "engine/scene/Routine.h"
#include "engine/scene/Tween.h"
#include "engine/ui/AnchoredRect.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"

namespace drennholt {

class NetworkRunner;
class RoomManager;
class RoomManagerPlayer;

/// The panel that makes a room: the typed name, the creator and the region, and whether the lobby lists it.
/// A creation that fails says so through the lobby's toast.
class RoomCreator : public Component {
public:
    static constexpr float kPopSeconds = 0.5f;
    /// Longer names are cut as they are typed.
    static constexpr int kMaxRoomNameLength = 32;

    void OpenCreateRoom();
    void CreateRoom();
    void CloseCreateRoom();

    Ref<SceneObject> createRoomPanel;
    /// What scales as the panel opens and closes.
    Ref<SceneObject> createRoomScreen;
    Ref<InputField> roomNameInputField;
    Ref<Label> creatorNameText;
    Ref<Label> regionText;
    Ref<RoomManagerPlayer> roomManager;
    Ref<RoomManager> lobbyRoomManager;
    Ref<Toggle> togglePrivateRoom;
    bool debugMode = false;

private:
    void OnStart() override;
    void ResolveReferences();
    Routine CreateRoomAsync();

    Ref<NetworkRunner> runner;
    Tween scaling;
    bool isCreatingRoom = false;
};

} // namespace drennholt
