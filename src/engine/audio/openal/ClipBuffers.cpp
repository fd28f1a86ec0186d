#include "engine/audio/openal/ClipBuffers.h"

namespace drennholt {

namespace {

/// On any thread. Filling a long clip's buffer takes most of a frame by itself.
void Render(const AudioClipPtr& clip, const AlContext* context, const AlBuffer* buffer) {
    const Samples samples = clip->Render();
    ALCcontext* previous = alcGetThreadContext();
    context->Use();
    Fill(*buffer, samples);
    alcSetThreadContext(previous);
}

} // namespace

const AlBuffer* ClipBuffers::Get(const AudioClipPtr& clip) {
    const auto [found, isNew] = entries.try_emplace(clip);
    auto& [buffer, rendering] = found->second;
    if (isNew)
        rendering = std::async(policy, Render, clip, &context, &buffer);
    if (rendering.valid()) {
        if (rendering.wait_for(std::chrono::seconds(0)) == std::future_status::timeout)
            return nullptr;
        rendering.get();
    }
    return &buffer;
}

} // namespace drennholt
