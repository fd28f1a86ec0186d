/*
 * Runs a countdown whose times are set by the state authority. Another peer's start or reset is
 * forwarded to the authority, where the same method runs again, changes the networked values and
 * broadcasts. On each peer the broadcast then sets the local `timerRunning` and tells the HUD
 * through `RoundEvents`.
 */
#include "game/run/ClockNetworkManager.h"

#include "engine/core/Log.h"
#include "game/player/PlayerEvents.h"
#include "game/run/RoundEvents.h"
#include "game/run/RoundManager.h"
#include "net/session/NetworkRunner.h"

namespace drennholt {

void ClockNetworkManager::OnCreate() {
    BecomeInstance();
    Service<PlayerEvents>().enteredInBetween.Connect(this, &ClockNetworkManager::StartClock);
    RoundEvents& events = Service<RoundEvents>();
    events.clockResetWanted.Connect(this, &ClockNetworkManager::ResetClock);
    // The answer is or-ed in, so a true from another listener survives.
    events.clockRunningWanted.Connect(this, [this](bool& running) { running = running || timerRunning; });
}

void ClockNetworkManager::StartClock() {
    if (!IsSpawned())
        return;
    if (!HasStateAuthority()) {
        RPC_RequestStartClock();
        return;
    }
    // Several players may step in one after another; the first request sets the times and later
    // ones end here.
    if (clockStarted)
        return;
    clockStarted = true;
    clockStartTime = static_cast<float>(Runner()->SimulationTime());
    // Started at 100 with the default duration, the clock ends at 460.
    clockEndTime = clockStartTime + clockDuration;
    RPC_StartClock(clockStartTime, clockEndTime);
}

void ClockNetworkManager::OnStarted(float startTime, float endTime) {
    if (HasStateAuthority()) {
        clockStartTime = startTime;
        clockEndTime = endTime;
    }
    timerRunning = true;
    Service<RoundEvents>().clockStarted(startTime, endTime);
}

void ClockNetworkManager::OnNetworkTick() {
    if (clockStarted && Runner()->SimulationTime() >= clockEndTime) {
        // Lowered before the broadcast, so that the next tick does not announce the end again.
        clockStarted = false;
        RPC_EndClock();
    }
}

void ClockNetworkManager::OnEnded() {
    LogInfo("EndingClock");
    // The broadcast reaches every peer, but the round must be ended once, by the authority.
    if (HasStateAuthority()) {
        LogInfo("KillingPlayers");
        if (RoundManager* round = RoundManager::instance())
            round->EndRoundTimer();
    }
    StopTimer();
}

void ClockNetworkManager::ResetClock() {
    if (!IsSpawned())
        return;
    if (!HasStateAuthority()) {
        RPC_RequestResetClock();
        return;
    }
    clockStarted = false;
    clockStartTime = 0;
    clockEndTime = 0;
    RPC_ResetClock();
}

void ClockNetworkManager::OnReset() {
    StopTimer();
}

void ClockNetworkManager::StopTimer() {
    timerRunning = false;
    Service<RoundEvents>().clockStopped(false);
}

} // namespace drennholt
