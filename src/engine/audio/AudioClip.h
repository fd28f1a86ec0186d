#pragma once

#include "engine/audio/Samples.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace drennholt {

class AudioClip;
class DataNode;
class SoundLayer;

/// Empty for no sound: whatever is asked to play an empty one plays nothing.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

/// One take of a recipe in assets/sounds, whose README describes them. It holds no samples: loading one is
/// cheap, and only an output renders it.
class AudioClip {
public:
    /// The `Loudness` of a clip whose recipe asks for no other level.
    static constexpr float kStandardLoudness = -16;
    /// No sample goes beyond this, even if the clip is then fainter than it should be.
    static constexpr float kHighestPeak = 0.9f;

    /// The first take of assets/sounds/<name>.yaml. A name always gives the same clip. Throws `AssetError`.
    static AudioClipPtr Load(std::string_view name) { return LoadTakes(name).front(); }
    /// All its takes, of which there is at least one.
    static const std::vector<AudioClipPtr>& LoadTakes(std::string_view name);
    static std::vector<AudioClipPtr> From(const DataNode& recipe, std::string_view name);

    /// The recipe's name, which its takes share.
    const std::string& Name() const { return name; }
    /// Seconds, at a pitch of 1.
    float Length() const { return length; }
    /// Its end joins its start without a seam.
    bool IsLoop() const { return loop; }
    float IntendedLoudness() const { return kStandardLoudness + level; }

    /// The same every time. Slow, and safe on any thread.
    Samples Render() const;

private:
    AudioClip(const DataNode& recipe, std::string_view name);

    std::string name;
    float length;
    bool loop;
    float level;
    int seed;
    std::shared_ptr<const SoundLayer> sound;
};

} // namespace drennholt
