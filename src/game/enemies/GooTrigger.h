#pragma once

#include "engine/physics/Listeners.h"
#include "net/session/NetworkBehaviour.h"

#include <vector>

namespace drennholt {

class BacteriaAI;
class PlayerMatchStatus;

/// A blob of a bacteria's goo, tagged "Goo". Every peer keeps who stands on it; on the peer that holds the
/// goo, a living player stepping on wakes the bacteria that was in the scene when the goo came. A player who
/// stays on it wakes nothing more until they have stepped off and on again. It goes with the level.
class GooTrigger : public NetworkBehaviour, public TriggerListener {
public:
    static constexpr std::string_view kTag = "Goo";

    bool IsStandingOn(const PlayerMatchStatus& player) const;

    Ref<BacteriaAI> ambusherAI;

private:
    void OnCreate() override;
    void OnSpawned() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void DespawnWithLevel();

    std::vector<Ref<PlayerMatchStatus>> playersOnGoo;
};

} // namespace drennholt
