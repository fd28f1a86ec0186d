#pragma once

#include "engine/scene/Singleton.h"
#include "net/session/NetworkBehaviour.h"

namespace drennholt {

/// The run clock: the time that players have behind the portal. It starts when the first of them steps into
/// the tunnel and, when it runs out, has the round controller end the round. It counts in the runner's
/// simulation time, which every peer shares, so a new authority ends it at the same moment and each HUD
/// counts down against its own runner. Each peer's HUD hears of it through `RoundEvents`.
class ClockNetworkManager : public NetworkBehaviour, public Singleton<ClockNetworkManager> {
public:
    static constexpr float kDefaultDuration = 360;

    /// Does nothing while the clock counts: it is neither restarted nor extended.
    void StartClock();
    /// Stops the clock, sets it back to nought and hides every peer's countdown.
    void ResetClock();
    /// As this peer's HUD has it: from the start broadcast until the end or a reset.
    bool IsTimerRunning() const { return timerRunning; }

    Networked<bool> clockStarted{this, "clockStarted"};
    Networked<float> clockStartTime{this, "clockStartTime"};
    Networked<float> clockEndTime{this, "clockEndTime"};

    Rpc<> RPC_RequestStartClock{this, From::Anyone, To::StateAuthority, &ClockNetworkManager::StartClock};
    Rpc<float, float> RPC_StartClock{this, From::StateAuthority, To::All, &ClockNetworkManager::OnStarted};
    Rpc<> RPC_EndClock{this, From::StateAuthority, To::All, &ClockNetworkManager::OnEnded};
    Rpc<> RPC_RequestResetClock{this, From::Anyone, To::StateAuthority, &ClockNetworkManager::ResetClock};
    Rpc<> RPC_ResetClock{this, From::StateAuthority, To::All, &ClockNetworkManager::OnReset};

    /// Set again to the default at the spawn, whatever the scene says.
    float clockDuration = kDefaultDuration;

private:
    void OnCreate() override;
    void OnSpawned() override { clockDuration = kDefaultDuration; }
    void OnNetworkTick() override;

    void OnStarted(float startTime, float endTime);
    void OnEnded();
    void OnReset();
    void StopTimer();

    bool timerRunning = false;
};

} // namespace drennholt
