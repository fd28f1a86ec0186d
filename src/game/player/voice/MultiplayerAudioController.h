#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/scene/Singleton.h"
#include "engine/ui/Image.h"

namespace drennholt {

class VoiceChat;

/// The mute and deafen buttons, and the echo that the levels give to voices and footsteps.
class MultiplayerAudioController : public Component, public Singleton<MultiplayerAudioController> {
public:
    void ToggleMute();
    void ToggleMuteOthers();
    void StartEchoEffect(bool activate) const;

    const MixerGroup* playerVoiceMixerGroup = nullptr;
    const MixerGroup* normalPlayerVoiceMixerGroup = nullptr;
    const MixerGroup* echoFootstep = nullptr;
    const MixerGroup* normalFootstep = nullptr;

    /// Holds both icons, and is hidden in single player.
    Ref<SceneObject> voiceControls;
    Ref<Image> microphoneImage;
    Ref<Image> headsetImage;
    Sprite microphoneMute;
    Sprite microphoneUnMute;
    Sprite headsetMute;
    Sprite headSetUnMute;
    Ref<AudioSource> muteSound;
    AudioClipPtr muteClip;

private:
    void OnCreate() override { BecomeInstance(); }
    void OnStart() override { StartRoutine(AwaitSession()); }
    Routine AwaitSession();

    bool playerMuted = false;
    bool othersMuted = false;
};

} // namespace drennholt
