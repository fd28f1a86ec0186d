#include "engine/audio/openal/ClipBuffers.h"

namespace drennholt {

const AlBuffer* ClipBuffers::Get(const AudioClipPtr& clip) {
    const auto [found, isNew] = entries.try_emplace(clip);
    auto& [buffer, rendering] = found->second;
    if (isNew)
        rendering = std::async(policy, [clip] { return ToPcm(clip->Render()); });
    if (rendering.valid()) {
        if (rendering.wait_for(std::chrono::seconds(0)) == std::future_status::timeout)
            return nullptr;
        Fill(buffer, rendering.get());
    }
    return &buffer;
}

} // namespace drennholt
