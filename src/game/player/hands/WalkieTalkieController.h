#pragma once

#include "net/voice/VoiceTrigger.h"

namespace drennholt {

/// Whoever holds a walkie-talkie hears its channel, and whoever has switched it on is heard there.
class WalkieTalkieController : public Component {
public:
    bool walkieEquipped = false;
    bool walkieUsing = false;

    Ref<VoiceTrigger> walkieReceipt;
    Ref<VoiceTrigger> walkieBroadcast;

private:
    void OnFrame() override {
        if (walkieReceipt)
            walkieReceipt->SetEnabled(walkieEquipped);
        if (walkieBroadcast)
            walkieBroadcast->SetEnabled(walkieUsing);
    }
};

} // namespace drennholt
