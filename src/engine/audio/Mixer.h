#pragma once

#include "engine/audio/Sound.h"

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace drennholt {

class AudioListener;

/// The service that knows what is playing and how it reaches the listener. Sounds run on unscaled time, and
/// are the same with and without an `AudioOutput`.
class Mixer : public Referable {
public:
    struct Listener {
        /// Holds every sound where it is, those started meanwhile included.
        bool paused = false;
        /// From 0 to 1.
        float volume = 1;
        /// These follow the `AudioListener`.
        Vec3 position{};
        Quat rotation = kNoRotation;
    };

    /// A sound as it reaches the listener.
    struct Arrival {
        /// From 0, when it cannot be heard, to 1.
        float gain = 0;
        /// How strongly the room answers it.
        float echo = 0;
        /// Where it comes from, in the listener's space; zero for a flat sound.
        Vec3 offset{};
        float pitch = 1;
    };

    Mixer();

    /// Made on first use, at full volume and without echo. It lasts as long as the device.
    MixerGroup& Group(std::string_view name);

    /// A one-shot that belongs to no object.
    void PlayAt(const AudioClipPtr& clip, Vec3 position, const SoundSettings& settings = {});
    void PlayFlat(const AudioClipPtr& clip, float volume = 1);

    /// Oldest first. Good until something is played or stopped.
    std::span<const Sound> Sounds() const { return sounds; }
    /// The newest sound of that recipe, heard or not, or none.
    const Sound* Find(std::string_view clipName) const;
    Arrival Hear(const Sound& sound) const;
    /// By the listener, or because the app is in the background.
    bool IsPaused() const { return listener.paused || appPaused; }

    Listener listener;
    /// The group of every positional sound that names no other: give it echo, and the whole level echoes.
    MixerGroup world;
    Acoustics acoustics;

private:
    friend class AudioListener;
    friend class AudioSource;

    Sound& Start(Sound sound);
    void EndFrame();
    void Advance(float seconds);
    void Present();

    std::vector<Sound> sounds;
    std::vector<Ref<AudioListener>> ears;
    std::map<std::string, MixerGroup, std::less<>> groups;
    std::uint64_t lastId = 0;
    bool appPaused;
};

} // namespace drennholt
