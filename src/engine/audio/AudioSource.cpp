/*
 * Starts, finds and ends sounds that live in the mixer's list, each tied to this source by its
 * `source` and `kind`. Start fills in a sound through Refresh, and the mixer calls Refresh again
 * at each frame's end, so a sound follows the object and its settings. A source has at most one
 * clip and one stream, but any number of one-shots.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Mixer.h"
#include "engine/scene/Device.h"

namespace drennholt {

void AudioSource::Play() {
    // Comes before the check, so playing an empty clip silences the old one.
    End(Sound::Kind::Clip);
    if (clip && CanPlay())
        Start({.kind = Sound::Kind::Clip, .clip = clip});
}

void AudioSource::Play(AudioClipPtr newClip, bool looping) {
    clip = std::move(newClip);
    loop = looping;
    Play();
}

void AudioSource::PlayWhileEnabled(AudioClipPtr newClip) {
    clip = std::move(newClip);
    loop = true;
    playOnEnable = true;
    // A live source has its OnEnable behind it, so it is called by hand; any other waits for its
    // turn.
    if (IsLive())
        OnEnable();
}

void AudioSource::PlayOneShot(const AudioClipPtr& shot, float volumeScale) {
    // Does not ask CanPlay, so a disabled source can still fire one. Mixer::Hear clamps the scale
    // to 1, so 2 is no louder than 1.
    if (shot)
        Start({.kind = Sound::Kind::OneShot, .clip = shot, .volume = volumeScale});
}

void AudioSource::Feed(std::span<const float> samples) {
    if (samples.empty() || !CanPlay())
        return;
    Sound* stream = Find(Sound::Kind::Stream);
    if (!stream)
        stream = &Start({.kind = Sound::Kind::Stream});
    stream->fed.insert(stream->fed.end(), samples.begin(), samples.end());
    // The mixer clears `fed` after each Present, so time and length describe only what still waits
    // there. With `begun` false, the next Advance does not count time against it.
    stream->time = 0;
    stream->length = SecondsOf(stream->fed.size());
    stream->begun = false;
}

void AudioSource::Stop() {
    std::erase_if(Service<Mixer>().sounds, [this](const Sound& sound) { return sound.source == this; });
}

bool AudioSource::IsPlaying() const {
    const Sound* sound = Find(Sound::Kind::Clip);
    return sound && !sound->paused;
}

bool AudioSource::IsPlaying(const AudioClipPtr& which) const {
    // Compares the clip that was started, not the `clip` field, which may have changed since. Two
    // takes of one recipe are different clips.
    return IsPlaying() && Find(Sound::Kind::Clip)->clip == which;
}

void AudioSource::OnEnable() {
    if (!playOnEnable)
        return;
    Play();
    // Multiples of the golden ratio spread evenly, however many there are.
    if (Sound* sound = Find(Sound::Kind::Clip); sound && loop)
        sound->time = sound->length * glm::fract(static_cast<double>(sound->id) * std::numbers::phi);
}

void AudioSource::OnDisable() {
    End(Sound::Kind::Clip);
    End(Sound::Kind::Stream);
}

/// Leaves the one-shots where the object was last.
void AudioSource::OnDestroy() {
    // The mixer cannot refresh a sound whose source is gone, so its last position and settings are
    // copied now.
    for (Sound& sound : Service<Mixer>().sounds)
        if (sound.source == this)
            Refresh(sound);
}

bool AudioSource::CanPlay() const {
    return IsEnabled() && Object().IsActive();
}

Sound& AudioSource::Start(Sound sound) {
    sound.source = this;
    Refresh(sound);
    return Service<Mixer>().Start(std::move(sound));
}

Sound* AudioSource::Find(Sound::Kind kind) const {
    for (Sound& sound : Service<Mixer>().sounds)
        if (sound.kind == kind && sound.source == this)
            return &sound;
    return nullptr;
}

void AudioSource::End(Sound::Kind kind) {
    std::erase_if(Service<Mixer>().sounds,
                  [&](const Sound& sound) { return sound.kind == kind && sound.source == this; });
}

void AudioSource::SetPaused(bool paused) {
    // Marks only the sounds now in the list, not those started later.
    for (Sound& sound : Service<Mixer>().sounds)
        if (sound.source == this)
            sound.paused = paused;
}

void AudioSource::Refresh(Sound& sound) const {
    sound.settings = static_cast<const SoundSettings&>(*this);
    sound.position = Object().Position();
    // One-shots from a looping source must still end.
    sound.loop = loop && sound.kind == Sound::Kind::Clip;
}

} // namespace drennholt
