#pragma once

#include "engine/audio/SoundSettings.h"
#include "net/voice/VoicePlayer.h"
#include "net/voice/VoiceTransmitter.h"

#include <map>
#include <string>
#include <string_view>

namespace drennholt {

class VoicePlayback;

/// A room's voices. It goes on an object below the runner's, and so lasts as long as that does; voice
/// triggers say which channels are spoken to and heard.
///
/// The device's `Microphone` is open only while it could be heard: in a shared room, with the permission, not
/// muted, with a broadcast trigger open, and with the app in the foreground.
class VoiceChat final : public Component {
public:
    /// Each other player in the room has a child object with this tag and an `AudioSource`, whose mixer group
    /// is the game's to choose.
    static constexpr std::string_view kPlaybackTag = "PlayerVoice";

    /// Different for each player in the room; empty outside one.
    std::string LocalPlayerName() const;

    /// Says where a player's proximity voice comes from, until the tracker is stopped or destroyed. A player
    /// who is not tracked is heard from their player object, so a late joiner places everyone without being
    /// told.
    void Track(VoicePlayer& player);
    void StopTracking(const VoicePlayer& player);

    /// For the local player, whether they are being sent; for another, whether they are being played, however
    /// far away.
    bool IsSpeaking(PlayerId player) const;

    /// Whether the system lets the game record. It may change at any time.
    bool microphonePermitted = false;
    /// The others do not hear this player.
    bool muted = false;
    /// This player does not hear the others.
    bool deafened = false;
    /// What each other player's source starts with.
    SoundSettings playback{.nearDistance = 3, .range = 25};

private:
    void OnCreate() override;
    void OnLateFrame() override;
    void OnDisable() override { transmitter.reset(); }
    void OnPause(bool paused) override;

    bool IsInSharedRoom() const;
    void AddSpeaker(PlayerId player);
    void RemoveSpeaker(PlayerId player);
    void OnVoice(PlayerId player, ByteView bytes);
    void Transmit();
    void Listen();
    std::optional<Vec3> PlaceOf(PlayerId player) const;

    Ref<NetworkRunner> runner;
    std::optional<VoiceTransmitter> transmitter;
    std::map<PlayerId, Ref<VoicePlayback>> speakers;
    std::vector<Ref<VoicePlayer>> tracked;
    VoiceChannels listening;
};

} // namespace drennholt
