#pragma once

#include "net/session/Rpc.h"
#include "net/voice/VoiceChat.h"
#include "net/voice/VoicePlayer.h"

namespace drennholt {

/// On a character: has its player's voice come from where it stands.
class FusionPlayerTracking : public VoicePlayer {
public:
    /// Empty until the owner has said.
    const std::string& PlayerId() const { return playerId; }
    bool IsTracking() const { return isTracking; }

    Rpc<std::string> RPCSyncString{this, From::StateAuthority, To::All, &FusionPlayerTracking::OnSyncString};

private:
    void OnSpawned() override { retrying = StartRoutine(KeepTrying()); }
    void OnDespawned() override;
    void OnSyncString(const std::string& playerName);

    Routine KeepTrying();
    void AnnounceName();
    void TryStartTracking();

    Ref<VoiceChat> voiceChat;
    std::string playerId;
    RoutineHandle retrying;
    bool isTracking = false;
};

} // namespace drennholt
