/*
 * Reads a sound recipe into takes that differ only in their seed, and renders a take on demand.
 * From builds one clip and copies it, so all takes share one SoundLayer.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/synth/SoundLayer.h"
#include "engine/core/Assets.h"

#include <fmt/core.h>

namespace drennholt {

namespace {

constexpr Limits kLevelLimits{-24, 6};
constexpr Limits kTakeLimits{1, 16};
constexpr Limits kSeedLimits{0, 1'000'000};

} // namespace

AudioClip::AudioClip(const DataNode& recipe, std::string_view name)
    : name(name), length(ReadNumber(recipe["length"], kLengthLimits)), loop(recipe.Get("loop", false)),
      level(ReadNumber(recipe, "level", kLevelLimits, 0)),
      seed(RoundToInt(ReadNumber(recipe, "seed", kSeedLimits, 0))),
      sound(std::make_shared<const SoundLayer>(recipe)) {}

const std::vector<AudioClipPtr>& AudioClip::LoadTakes(std::string_view name) {
    return *CachedAsset<std::vector<AudioClipPtr>>(
        name, [name] { return From(DataNode::Load(fmt::format("sounds/{}.yaml", name)), name); });
}

std::vector<AudioClipPtr> AudioClip::From(const DataNode& recipe, std::string_view name) {
    recipe.AllowOnly({"length", "loop", "level", "takes", "seed", "layers", "envelope", "effects"});
    std::vector<AudioClipPtr> takes(RoundToInt(ReadNumber(recipe, "takes", kTakeLimits, 1)));
    AudioClip next(recipe, name);
    for (AudioClipPtr& take : takes) {
        // Copies before the seed rises: a seed of 7 with three takes gives 7, 8 and 9.
        take = std::make_shared<const AudioClip>(next);
        ++next.seed;
    }
    return takes;
}

Samples AudioClip::Render() const {
    // A generator of its own, seeded anew, makes each rendering repeatable.
    Random random(seed);
    const Stroke whole{.size = SampleCount(length), .circular = loop, .transpose = 1, .random = random};
    Samples samples = sound->Render(whole);
    // Silence has no peak to divide by and stays as it is. Otherwise the smaller gain wins: at a
    // peak of 0.5 the limit is 1.8, even if the loudness asks for 2.
    if (const float peak = Peak(samples); peak > 0)
        Amplify(samples,
                std::min(DecibelsToGain(IntendedLoudness() - Loudness(samples)), kHighestPeak / peak));
    return samples;
}

} // namespace drennholt
