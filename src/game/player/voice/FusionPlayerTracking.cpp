/*
 * Tracking needs three things that may come in any order: a spawned object, a voice chat in the
 * scene, and the player's name. The state authority announces the name to all peers, and both its
 * arrival and the retry routine call TryStartTracking, which acts once everything is there.
 */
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
    // Tries at 0, 0.25 and so on up to 10 s, 41 in all. A name that arrives later still starts
    // tracking through OnSyncString, if the voice chat was found by then.
    for (float waited = 0; !isTracking && waited <= kTrackingRetryTimeout; waited += kTrackingRetryDelay) {
        if (!voiceChat)
            voiceChat = World().Find<VoiceChat>();
        // An empty playerId means that no name has arrived yet; once one has, it is not announced
        // again.
        if (voiceChat && playerId.empty() && HasStateAuthority())
            AnnounceName();
        TryStartTracking();
        co_await Seconds(kTrackingRetryDelay);
    }
}

void FusionPlayerTracking::AnnounceName() {
    std::string name = voiceChat->LocalPlayerName();
    if (IsBlank(name)) {
        // The network's number, which every peer knows the body by; the object's own while there is none.
        const NetworkObject* object = NetObject().Get();
        name = object && object->IsValid() ? fmt::format("FusionPlayer-{}", object->Id().Number())
                                           : fmt::format("FusionPlayer-{}", Object().Id());
    }
    RPCSyncString(name);
    LogDebug("Player ID : {}", playerId);
}

void FusionPlayerTracking::TryStartTracking() {
    if (isTracking || !IsSpawned() || !voiceChat || playerId.empty())
        return;
    voiceChat->Track(*this);
    isTracking = true;
}

} // namespace drennholt
