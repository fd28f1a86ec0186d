#pragma once

#include "engine/scene/Operation.h"
#include "engine/scene/Routine.h"
#include "net/session/NetworkRunner.h"

namespace drennholt {

/// What a game started from the lobby needs after the menu is gone. It lives on the runner's object, which
/// outlasts the scene loads: the master client writes "Started" once the gameplay scene is up, and a peer
/// that loses the server during the game goes back to "Menu" with what it earned saved, where the lobby's
/// toast says that the line went dead.
class GameSessionWatch : public Component {
public:
    /// The runner's watch, made on first use.
    static GameSessionWatch& On(NetworkRunner& runner);

    void MarkStartedWhenLoaded(Operation<bool> load);

private:
    void OnCreate() override;
    void OnDestroy() override;

    Routine WriteStarted(Operation<bool> load);
    void OnDisconnected();
};

/// Whether a game was lost on the way to the menu; the menu's toast takes it once.
struct LostGameNotice {
    bool pending = false;
};

/// In the menu: shows the toast of a lost game as the menu starts.
class LostGameToast : public Component {
    void OnStart() override;
};

} // namespace drennholt
