#pragma once

#include "engine/audio/synth/Effect.h"
#include "engine/audio/synth/Envelope.h"
#include "engine/audio/synth/Oscillator.h"
#include "engine/audio/synth/Score.h"

#include <optional>
#include <vector>

namespace drennholt {

/// A part of a recipe: an oscillator or further layers, then an envelope and effects, played to a score.
class SoundLayer {
public:
    /// A recipe's outermost layer, whose fields the recipe checks.
    explicit SoundLayer(const DataNode& node);

    /// One stroke, at no particular loudness.
    Samples Render(const Stroke& stroke) const;

private:
    static SoundLayer ReadInner(const DataNode& node);

    void PlayInto(Samples& mix, const Stroke& outer) const;
    float LengthOf(const Score::Note& note, const Stroke& outer) const;

    std::optional<Oscillator> oscillator;
    std::vector<SoundLayer> layers;
    Envelope envelope;
    std::vector<Effect> effects;
    Score score;
    /// Seconds; 0 for the note's own, or else all that is left of the outer layer.
    float length;
    float decibels;
};

} // namespace drennholt
