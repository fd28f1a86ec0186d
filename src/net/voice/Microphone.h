#pragma once

#include "engine/audio/Samples.h"

namespace drennholt {

/// Where the player's voice comes from. The app provides one as a service; a device without it only listens.
class Microphone {
public:
    virtual ~Microphone() = default;

    /// Starts recording. False, and a warning, when that cannot be done.
    virtual bool Open() = 0;
    /// Only after an `Open` that worked. What has not been read is lost.
    virtual void Close() = 0;

    /// Appends all that has been recorded since the last call.
    virtual void Read(Samples& samples) = 0;
};

} // namespace drennholt
