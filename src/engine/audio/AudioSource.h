#pragma once

#include "engine/audio/Sound.h"
#include "engine/scene/Component.h"

#include <span>

namespace drennholt {

/// Plays from its object: one clip of its own, any number of one-shots over that, and a stream.
///
///     object.Add<AudioSource>(SoundSettings{.volume = 0.5f, .range = 8}).PlayWhileEnabled(hum);
///
/// Its clip and its stream end when it is disabled. One-shots go on, even when the object is destroyed.
class AudioSource : public Component, public SoundSettings {
public:
    explicit AudioSource(const SoundSettings& settings = {}) : SoundSettings(settings) {}

    /// Plays `clip` from its start, in place of the one before. A source that is disabled, or on an inactive
    /// object, plays nothing.
    void Play();
    /// Sets `clip` and `loop` first.
    void Play(AudioClipPtr newClip, bool looping = false);
    /// Loops the clip whenever this source is enabled, from now on. Each source begins at another place in
    /// it, so that a row of lamps does not hum as one.
    void PlayWhileEnabled(AudioClipPtr newClip);
    /// `volumeScale` multiplies the source's volume.
    void PlayOneShot(const AudioClipPtr& shot, float volumeScale = 1);
    /// Plays the samples after those fed before. Feed them as fast as they are played: none are kept for
    /// later.
    void Feed(std::span<const float> samples);

    // These three apply to all that the source is playing, one-shots included.
    void Stop();
    void Pause() { SetPaused(true); }
    void Resume() { SetPaused(false); }

    /// Whether its own clip is playing and not paused. One-shots do not count.
    bool IsPlaying() const;
    bool IsPlaying(const AudioClipPtr& which) const;

    /// A change is heard from the next `Play`.
    AudioClipPtr clip;
    bool loop = false;
    bool playOnEnable = false;

private:
    friend class Mixer;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    bool CanPlay() const;
    Sound& Start(Sound sound);
    Sound* Find(Sound::Kind kind) const;
    void End(Sound::Kind kind);
    void SetPaused(bool paused);
    void Refresh(Sound& sound) const;
};

} // namespace drennholt
