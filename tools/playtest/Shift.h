#pragma once

#include "engine/input/Key.h"
#include "engine/scene/Device.h"
#include "game/player/PlayerManager.h"
#include "net/transport/MemoryNetwork.h"

namespace drennholt {

class NetworkRunner;

/// The current device in a room with one colleague, whose device is stepped along with it.
class Shift : public Referable {
public:
    /// Time enough for the other to hear of anything.
    static constexpr double kJoinSeconds = 1;

    /// On return both stand in the gameplay scene.
    static Shift& Begin();

    Shift();

    template <class Action>
    void AsColleague(Action action) {
        colleague.Do([&] { action(*LocalCharacter()); });
    }

private:
    NetworkRunner& Enter(std::string_view name, std::string_view skin);

    MemoryNetwork network;
    Device colleague{{.seed = 2, .terminalLevel = LogLevel::Warning}};
};

// The hands of the current device's player.
void Hold(Key key);
void LookDown(float degrees);
void UseTouch();

} // namespace drennholt
