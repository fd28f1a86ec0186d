#include "game/player/voice/FusionPlayerTracking.h"

#include "engine/core/Text.h"
#include "engine/scene/Device.h"

namespace drennholt {

namespace {

constexpr float kTrackingRetryDelay = 0.25f;
constexpr float kTrackingRetryTimeout = 10;

} // namespace

void FusionPlayerTracking::OnDespawned() {
    if (std::exchange(isTracking, false) && voiceChat)
        voiceChat->StopTracking(*this);
    retrying.Stop();
}

void FusionPlayerTracking::OnSyncString(const std::string& playerName) {
    if (IsBlank(playerName))
        return;
    playerId = playerName;
    TryStartTracking();
}

Routine FusionPlayerTracking::KeepTrying() {
    for (float waited = 0; !isTracking && waited <= kTrackingRetryTimeout; waited += kTrackingRetryDelay) {
        if (!voiceChat)
            voiceChat = World().Find<VoiceChat>();
        if (voiceChat && playerId.empty() && HasStateAuthority())
            AnnounceName();
        TryStartTracking();
        co_await Seconds(kTrackingRetryDelay);
    }
}

void FusionPlayerTracking::AnnounceName() {
    const std::string name = voiceChat->LocalPlayerName();
    RPCSyncString(IsBlank(name) ? fmt::format("FusionPlayer-{}", Object().Id()) : name);
    LogDebug("Player ID : {}", playerId);
}

void FusionPlayerTracking::TryStartTracking() {
    if (isTracking || !IsSpawned() || !voiceChat || playerId.empty())
        return;
    voiceChat->Track(*this);
    isTracking = true;
}

} // namespace drennholt
