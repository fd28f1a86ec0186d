#pragma once

#include "engine/scene/Component.h"
#include "net/voice/VoiceChannel.h"

namespace drennholt {

/// Keeps a channel open one way for the local player, while it is live. It may sit anywhere in the scene, but
/// does nothing on or below a networked object whose input authority is not the local player.
class VoiceTrigger : public Component {
public:
    explicit VoiceTrigger(VoiceChannel channel) : channel(channel) {}

    bool IsOpen() const;

    VoiceChannel channel;
};

/// What the player says goes to the channel.
class VoiceBroadcastTrigger final : public VoiceTrigger {
public:
    using VoiceTrigger::VoiceTrigger;
};

/// The player hears the channel.
class VoiceReceiptTrigger final : public VoiceTrigger {
public:
    using VoiceTrigger::VoiceTrigger;
};

} // namespace drennholt
