#pragma once

#include "engine/scene/Operation.h"
#include "engine/scene/SceneLoader.h"
#include "net/session/NetworkObject.h"

#include <optional>

namespace drennholt {

class RoomSession;

/// Keeps this peer in the room's scene. Every peer loads it for itself; then the master client spawns its
/// networked objects, and the others match each spawn to their own copy, which they know by its path.
class RoomScene {
public:
    explicit RoomScene(RoomSession& session) : session(session) {}

    /// Asks the relay, whose answer starts the load here as it does everywhere.
    Operation<bool> Request(int buildIndex);
    void BeginLoad(int buildIndex);
    void FinishLoadIfDone();
    void Cancel();

    bool IsLoading() const { return load.has_value(); }
    bool IsBusy() const { return load || request; }

    /// Takes up the networked objects in the scene that no session has yet.
    void Enlist();
    /// On the master client, once there is something to spawn that no earlier master has.
    void PopulateIfDue();
    /// None if there is no such object, or it has been claimed.
    SceneObject* Claim(std::uint32_t kind);
    /// The master client has spawned all that there is.
    void DropUnclaimed();

private:
    struct Unclaimed {
        std::uint32_t kind;
        Ref<NetworkObject> object;
    };

    void Answer(bool loaded);

    RoomSession& session;
    std::optional<Operation<bool>> request;
    std::optional<SceneLoad> load;
    std::vector<Unclaimed> unclaimed;
};

} // namespace drennholt
