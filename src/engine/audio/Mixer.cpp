#include "engine/audio/Mixer.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Device.h"

#include <utility>

namespace drennholt {

namespace {

constexpr float kLowestPitch = 0.1f;
constexpr float kHighestPitch = 4;
/// Seconds that a stream waits for more before it ends, since it is fed in lumps.
constexpr float kStreamPatience = 0.2f;

float PitchOf(const Sound& sound) {
    return std::clamp(sound.settings.pitch, kLowestPitch, kHighestPitch);
}

/// Halves with each doubling of the distance, as in the open, and is bent down to meet nothing at the range.
float Falloff(const SoundSettings& settings, float distance) {
    if (!(distance < settings.range))
        return 0;
    if (distance <= settings.nearDistance)
        return 1;
    const float beyond = InverseLerp(settings.nearDistance, settings.range, distance);
    return settings.nearDistance / distance * (1 - beyond * beyond);
}

bool IsOver(const Sound& sound) {
    return sound.Remaining() <= (sound.kind == Sound::Kind::Stream ? -kStreamPatience : 0);
}

} // namespace

Mixer::Mixer() : appPaused(Device::Current().IsPaused()) {
    Device& device = Device::Current();
    device.On(Stage::Present).Connect(this, &Mixer::EndFrame);
    // An app in the background may not get another frame in which to fall silent.
    device.pauseChanged.Connect(this, [this](bool paused) {
        appPaused = paused;
        Present();
    });
}

MixerGroup& Mixer::Group(std::string_view name) {
    return groups[std::string(name)];
}

void Mixer::PlayAt(const AudioClipPtr& clip, Vec3 position, const SoundSettings& settings) {
    if (clip)
        Start({.clip = clip, .settings = settings, .position = position});
}

void Mixer::PlayFlat(const AudioClipPtr& clip, float volume) {
    PlayAt(clip, {}, {.positional = false, .volume = volume});
}

const Sound* Mixer::Find(std::string_view clipName) const {
    const auto found = std::find_if(sounds.rbegin(), sounds.rend(), [clipName](const Sound& sound) {
        return sound.clip && sound.clip->Name() == clipName;
    });
    return found == sounds.rend() ? nullptr : &*found;
}

Mixer::Arrival Mixer::Hear(const Sound& sound) const {
    const SoundSettings& settings = sound.settings;
    const MixerGroup group = settings.group ? *settings.group : settings.positional ? world : MixerGroup{};
    const float volume = sound.paused || IsPaused() ? 0
                                                    : Clamp01(sound.volume) * Clamp01(settings.volume) *
                                                          Clamp01(group.volume) * Clamp01(listener.volume);

    const Vec3 offset = settings.positional
                            ? glm::conjugate(listener.rotation) * (sound.position - listener.position)
                            : Vec3{};
    const float falloff = settings.positional ? Falloff(settings, Length(offset)) : 1;
    // The echo fades more slowly than the sound itself, which is how an ear tells far from faint.
    return {.gain = volume * falloff,
            .echo = volume * std::sqrt(falloff) * Clamp01(group.echo),
            .offset = offset,
            .pitch = PitchOf(sound)};
}

Sound& Mixer::Start(Sound sound) {
    sound.id = ++lastId;
    sound.length = sound.clip ? sound.clip->Length() : 0;
    return sounds.emplace_back(std::move(sound));
}

void Mixer::EndFrame() {
    if (!ears.empty()) {
        listener.position = ears.back()->Object().Position();
        listener.rotation = ears.back()->Object().Rotation();
    }
    for (Sound& sound : sounds) {
        if (sound.source)
            sound.source->Refresh(sound);
        else
            sound.paused = false; // Nobody is left to resume it.
    }
    // Only a one-shot outlives its source, even one that went before it was ever enabled.
    std::erase_if(sounds,
                  [](const Sound& sound) { return !sound.source && sound.kind != Sound::Kind::OneShot; });
    Advance(IsPaused() ? 0 : Time().UnscaledDelta());
    Present();
}

void Mixer::Advance(float seconds) {
    for (Sound& sound : sounds) {
        if (std::exchange(sound.begun, true) && !sound.paused)
            sound.time += seconds * PitchOf(sound);
        if (sound.loop && sound.time >= sound.length)
            sound.time = std::fmod(sound.time, sound.length);
    }
    std::erase_if(sounds, IsOver);
}

void Mixer::Present() {
    if (auto* output = Device::Current().Find<AudioOutput>())
        output->Follow(*this);
    for (Sound& sound : sounds)
        sound.fed.clear();
}

} // namespace drennholt
