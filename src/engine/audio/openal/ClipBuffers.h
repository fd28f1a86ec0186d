#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/openal/AlContext.h"

#include <future>
#include <unordered_map>

namespace drennholt {

/// The clips that one output has rendered, kept for as long as it lasts.
class ClipBuffers {
public:
    /// `std::launch::async` renders beside the game, and `std::launch::deferred` makes it wait.
    ClipBuffers(const AlContext& context, std::launch policy) : context(context), policy(policy) {}

    /// None while the clip is being rendered, which the first call sets going.
    const AlBuffer* Get(const AudioClipPtr& clip);

private:
    struct Entry {
        AlBuffer buffer;
        /// Valid until the buffer has been filled. It is destroyed first, which waits for that.
        std::future<void> rendering;
    };

    const AlContext& context;
    std::launch policy;
    std::unordered_map<AudioClipPtr, Entry> entries;
};

} // namespace drennholt
