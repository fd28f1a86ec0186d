/*
 * Opens a device and its context as one, for the sound card or for loopback, and closes both
 * together.
 */
#include "engine/audio/openal/AlContext.h"

#include <algorithm>
#include <limits>

namespace drennholt {

namespace {

// Takes over `device`, which may be null. The attributes are pairs of key and value, ended by the
// single 0.
std::unique_ptr<AlContext> Open(ALCdevice* device, std::vector<ALCint> attributes) {
    if (!device)
        return nullptr;
    // The limiter keeps a pile of loud sounds from clipping.
    attributes.insert(attributes.end(), {ALC_FREQUENCY, kSampleRate, ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0});
    if (ALCcontext* context = alcCreateContext(device, attributes.data()))
        return std::make_unique<AlContext>(device, context);
    // No `AlContext` has come to own the device here, so it is closed by hand.
    alcCloseDevice(device);
    return nullptr;
}

} // namespace

std::unique_ptr<AlContext> AlContext::OpenSoundCard() {
    return Open(alcOpenDevice(nullptr), {});
}

std::unique_ptr<AlContext> AlContext::OpenLoopback() {
    return Open(alcLoopbackOpenDeviceSOFT(nullptr),
                {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT});
}

// The context is let go before it is destroyed, and the device closes last. This thread then has
// no context of its own, so another output must call `Use` again.
AlContext::~AlContext() {
    alcSetThreadContext(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}

void Fill(const AlBuffer& buffer, std::span<const float> samples) {
    std::vector<ALshort> pcm(samples.size());
    // Clamped first, as a float outside the range of a short cannot be converted. 1 becomes 32767
    // and -1 becomes -32767.
    std::ranges::transform(samples, pcm.begin(), [](float sample) {
        return static_cast<ALshort>(std::clamp(sample, -1.0f, 1.0f) * std::numeric_limits<ALshort>::max());
    });
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(ALshort)),
                 kSampleRate);
}

} // namespace drennholt
