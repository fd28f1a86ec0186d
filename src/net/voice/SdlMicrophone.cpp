/*
 * Records mono samples from the default device into SDL's own queue, which `Read` empties. A
 * successful `Open` holds one reference to SDL's audio subsystem, and `Close` gives it back.
 */
#include "net/voice/SdlMicrophone.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <utility>

namespace drennholt {

namespace {

/// About 10 ms.
constexpr Uint16 kSamplesAtATime = 512;

void WarnOfFailure() {
    LogWarning("No microphone could be opened, so the others will not hear you: {}", SDL_GetError());
}

} // namespace

bool SdlMicrophone::Open() {
    // Must come before the subsystem starts, since audio also starts SDL's events, which would
    // otherwise catch SIGINT and SIGTERM.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        WarnOfFailure();
        return false;
    }
    // SDL converts from whatever the hardware gives.
    const SDL_AudioSpec wanted{
        .freq = kSampleRate, .format = AUDIO_F32SYS, .channels = 1, .samples = kSamplesAtATime};
    device = SDL_OpenAudioDevice(nullptr, SDL_TRUE, &wanted, nullptr, 0);
    if (device == 0) {
        WarnOfFailure();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // SDL opens devices paused, so nothing is recorded until this.
    SDL_PauseAudioDevice(device, SDL_FALSE);
    return true;
}

void SdlMicrophone::Close() {
    if (device == 0)
        return;
    // Zeroing `device` makes a second `Close`, such as the destructor's, do nothing.
    SDL_CloseAudioDevice(std::exchange(device, 0));
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMicrophone::Read(Samples& samples) {
    const std::size_t before = samples.size();
    const Uint32 queued = SDL_GetQueuedAudioSize(device) / sizeof(float);
    samples.resize(before + queued);
    const Uint32 bytesRead = SDL_DequeueAudio(device, samples.data() + before, queued * sizeof(float));
    // Drops the part of the grown buffer that SDL did not fill.
    samples.resize(before + bytesRead / sizeof(float));
}

} // namespace drennholt
