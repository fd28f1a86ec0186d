#include "engine/audio/openal/Channel.h"

#include <utility>

namespace drennholt {

namespace {

/// Metres. A sound this near surrounds the head, rather than jumping from ear to ear as it passes.
constexpr float kSourceRadius = 0.4f;

// In seconds.
/// A clip that is ready this late still starts from its beginning; after that it is joined where it is.
constexpr float kLatestStart = 0.25f;
/// What a sound may have had left in its last frame, and still count as having come to its end.
constexpr float kEnding = 0.12f;
/// Long enough for the card to have taken a gain to 0, which it does without a click.
constexpr float kFade = 0.06f;
/// The silence that a stream starts with, so that it does not run dry between two frames.
constexpr float kStreamCushion = 0.06f;
/// A stream that runs this far ahead of the card loses what it is fed.
constexpr float kLongestQueue = 0.3f;

} // namespace

Channel::Channel(const Sound& sound, ClipBuffers& clips, const Reverb& reverb)
    : clips(clips), reverb(reverb), clip(sound.clip) {
    // The mixer has placed the sound and faded it already.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0);
    alSourcei(source, AL_AUXILIARY_SEND_FILTER_GAIN_AUTO, AL_FALSE);
    alSourcef(source, AL_SOURCE_RADIUS, kSourceRadius);
    alFilteri(filter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
}

void Channel::Follow(const Sound& sound, const Mixer::Arrival& arrival) {
    Place(arrival);
    nearItsEnd = sound.Remaining() < kEnding * arrival.pitch;
    if (!clip) {
        Stream(sound.fed);
        return;
    }
    alSourcei(source, AL_LOOPING, sound.loop);
    // A clip that is told to loop at its very end may have run out on the card.
    if (!started || (sound.loop && Query(AL_SOURCE_STATE) == AL_STOPPED))
        StartClip(sound.time < kLatestStart ? 0 : sound.time);
}

bool Channel::PlayOut(float seconds) {
    const float alone = std::exchange(secondsAlone, secondsAlone + seconds);
    if (!nearItsEnd) {
        alSourcef(source, AL_GAIN, 0);
        return alone < kFade;
    }
    if (clip && !started) {
        StartClip(0);
        return started || alone < kLatestStart;
    }
    return Query(AL_SOURCE_STATE) == AL_PLAYING;
}

void Channel::Place(const Mixer::Arrival& arrival) {
    // OpenAL is right-handed: ahead is down the negative z axis.
    alSource3f(source, AL_POSITION, arrival.offset.x, arrival.offset.y, -arrival.offset.z);
    alSourcef(source, AL_GAIN, 1);
    alSourcef(source, AL_PITCH, arrival.pitch);
    // A source takes a copy of a filter, so one serves for both paths.
    alFilterf(filter, AL_LOWPASS_GAIN, arrival.gain);
    alSourcei(source, AL_DIRECT_FILTER, filter.AsValue());
    alFilterf(filter, AL_LOWPASS_GAIN, arrival.echo);
    alSource3i(source, AL_AUXILIARY_SEND_FILTER, reverb.Slot().AsValue(), 0, filter.AsValue());
}

void Channel::StartClip(double time) {
    const AlBuffer* buffer = clips.Get(clip);
    if (!buffer)
        return;
    alSourcei(source, AL_BUFFER, buffer->AsValue());
    const std::size_t last = SampleCount(clip->Length()) - 1;
    alSourcei(source, AL_SAMPLE_OFFSET, static_cast<ALint>(std::min(SampleCount(time), last)));
    // Where the wave does not begin at rest, it begins muted, and the next frame fades it in.
    if (time > 0 || clip->IsLoop())
        alSourcef(source, AL_GAIN, 0);
    alSourcePlay(source);
    started = true;
}

void Channel::Stream(const Samples& samples) {
    if (samples.empty())
        return;
    // Asked first: if it runs dry after this, the next call finds it stopped and starts it afresh.
    const bool playing = Query(AL_SOURCE_STATE) == AL_PLAYING;
    for (ALint played = Query(AL_BUFFERS_PROCESSED); played > 0; --played) {
        ALuint name = 0;
        alSourceUnqueueBuffers(source, 1, &name);
        queue.pop_front();
    }
    if (SecondsQueued() > kLongestQueue)
        return;

    if (!playing)
        Enqueue(Samples(SampleCount(kStreamCushion)));
    Enqueue(samples);
    if (!playing)
        alSourcePlay(source);
}

void Channel::Enqueue(const Samples& samples) {
    Fill(queue.emplace_back(), samples);
    const ALuint name = queue.back();
    alSourceQueueBuffers(source, 1, &name);
}

float Channel::SecondsQueued() const {
    std::size_t count = 0;
    for (const AlBuffer& buffer : queue) {
        ALint bytes = 0;
        alGetBufferi(buffer, AL_SIZE, &bytes);
        count += bytes / sizeof(ALshort);
    }
    return SecondsOf(count);
}

ALint Channel::Query(ALenum property) const {
    ALint value = 0;
    alGetSourcei(source, property, &value);
    return value;
}

} // namespace drennholt
