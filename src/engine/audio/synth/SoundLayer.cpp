#include "engine/audio/synth/SoundLayer.h"

#include "engine/audio/synth/Filter.h"

namespace drennholt {

namespace {

/// Keeps a stroke from starting or ending with a click.
constexpr Envelope kEdges{.attack = 0.0001f, .release = 0.004f};
/// A stroke fainter than this holds nothing but rounding errors.
constexpr float kEmptyLoudness = -150;
/// What lies below is not heard, but would take headroom from what is.
constexpr float kLowestPitch = 18;

void RemoveRumble(Samples& samples, const Stroke& stroke) {
    Filter filter(kLowestPitch);
    stroke.Process(samples, [&filter](std::size_t, float sample) { return filter.Step(sample).high; });
}

} // namespace

SoundLayer::SoundLayer(const DataNode& node)
    : score(node), length(ReadNumber(node, "length", kLengthLimits, 0)),
      decibels(ReadNumber(node, "gain", kDecibelLimits, 0)) {
    for (const DataNode& inner : node.Items("layers"))
        layers.push_back(ReadInner(inner));
    if (node.Find("wave"))
        oscillator.emplace(node);
    if (oscillator.has_value() != layers.empty())
        node.Fail("needs either a wave or layers");

    if (const DataNode* shape = node.Find("envelope"))
        envelope = Envelope::From(*shape);
    for (const DataNode& effect : node.Items("effects"))
        effects.push_back(ReadEffect(effect));
}

SoundLayer SoundLayer::ReadInner(const DataNode& node) {
    node.AllowOnly({"wave", "pitch", "roughness", "fm", "layers", "envelope", "effects", "gain", "length",
                    "at", "notes", "beat", "repeat", "vary"});
    return SoundLayer(node);
}

Samples SoundLayer::Render(const Stroke& stroke) const {
    Samples samples = oscillator ? oscillator->Render(stroke) : Samples(stroke.size);
    for (const SoundLayer& layer : layers)
        layer.PlayInto(samples, stroke);
    envelope.Apply(samples);
    for (const Effect& effect : effects)
        effect(samples, stroke);
    RemoveRumble(samples, stroke);
    if (!stroke.circular)
        kEdges.Apply(samples);
    return samples;
}

float SoundLayer::LengthOf(const Score::Note& note, const Stroke& outer) const {
    if (length > 0)
        return length;
    if (note.length > 0)
        return note.length + envelope.release;
    return std::max(outer.Seconds() - note.start, kLengthLimits.min);
}

void SoundLayer::PlayInto(Samples& mix, const Stroke& outer) const {
    // With chance of its own, a layer sounds the same however its neighbours are edited.
    Random random(outer.random.Next64());
    const bool throughout = score.IsPlain() && length == 0;

    for (const Score::Note& note : score.Perform(outer.Seconds(), random)) {
        const Samples samples = Render({.size = throughout ? outer.size : SampleCount(LengthOf(note, outer)),
                                        .circular = throughout && outer.circular,
                                        .transpose = outer.transpose * note.transpose,
                                        .random = random});
        // Strokes are made equally loud first, so that a gain means the same whatever the filters left.
        const float loudness = Loudness(samples);
        if (loudness < kEmptyLoudness)
            continue;
        const float gain = DecibelsToGain(decibels + note.decibels - loudness);

        std::size_t position = SampleCount(note.start);
        for (const float sample : samples) {
            if (position >= outer.size) {
                if (!outer.circular)
                    break;
                position %= outer.size;
            }
            mix[position++] += sample * gain;
        }
    }
}

} // namespace drennholt
