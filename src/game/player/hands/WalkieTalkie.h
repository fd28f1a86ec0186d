#pragma once

#include "engine/audio/AudioSource.h"
#include "net/session/NetworkBehaviour.h"

namespace drennholt {

class LocalisedLabel;
class WalkieTalkieController;

/// The talk switch of the owner's walkie-talkie. In single player it only clicks.
class WalkieTalkie : public NetworkBehaviour {
public:
    void UseWalkie() { Switch(!walkieOn); }
    void WalkieOff() { Switch(false); }

    /// Putting it away ends the talk.
    void SetEquipped(bool equipped);

    bool IsOn() const { return walkieOn; }

    Ref<WalkieTalkieController> walkieController;
    Ref<AudioSource> itemAudioSource;
    AudioClipPtr walkieOnSound;
    AudioClipPtr walkieOffSound;

private:
    void OnSpawned() override;

    void Switch(bool on);
    void ShowState() const;
    bool HasListeners() const;

    Ref<LocalisedLabel> walkieText;
    bool walkieOn = false;
};

} // namespace drennholt
