/*
 * Counts a live trigger as open when GetInParents finds no networked object, or one with input
 * authority.
 */
#include "net/voice/VoiceTrigger.h"

#include "net/session/NetworkObject.h"

namespace drennholt {

bool VoiceTrigger::IsOpen() const {
    if (!IsLive())
        return false;
    const auto* owner = Object().GetInParents<NetworkObject>();
    return !owner || owner->HasInputAuthority();
}

} // namespace drennholt
