/*
 * Turns an effect's data node into a callable that reshapes a stroke's samples in place.
 * ReadEffect matches the node's first field against kReaders, and the matching reader checks and
 * reads the fields once, then returns a lambda that holds copies of what it read. Filters and
 * delay lines are built inside the lambda at each call, so no ringing or echo carries over from
 * one stroke to the next. Resonances, delay and reverb work on copies and mix them in through
 * Blend, which needs the dry samples untouched until then.
 */
#include "engine/audio/synth/Effect.h"

#include "engine/audio/synth/Envelope.h"
#include "engine/audio/synth/Filter.h"
#include "engine/audio/synth/Oscillator.h"

#include <array>

namespace drennholt {

namespace {

constexpr Limits kSharpnessLimits{0.1f, 200};
constexpr Limits kVolumeLimits{0, 10};
constexpr Limits kDriveLimits{0.1f, 100};
constexpr Limits kFeedbackLimits{-0.99f, 0.99f};
constexpr Limits kDelayLimits{0.0001f, 2};

constexpr float kFormantSharpness = 8;
/// Each formant against the one below it. The sign keeps the valley between two from cancelling to nothing.
constexpr float kFormantFalloff = -0.8f;

// Needs at least one field, which ReadEffect makes sure of before it calls this or a reader.
const DataNode& MainField(const DataNode& node) {
    return node.Fields().front();
}

// Reads as many samples as `sum` holds, so `samples` must not be shorter.
void Add(Samples& sum, const Samples& samples, float gain) {
    for (std::size_t index = 0; index < sum.size(); ++index)
        sum[index] += samples[index] * gain;
}

/// Blends `wet` into `dry` as if they were equally strong.
void Blend(Samples& dry, const Samples& wet, float mix) {
    const float wetLevel = RootMeanSquare(wet);
    // Both strengths must be measured before `dry` is turned down below. With dry at 0.2, wet at
    // 0.05 and a mix of 0.25, `match` is 4, so dry is scaled by 0.75 and wet by 1. A silent wet
    // gets 0 instead of a division by zero.
    const float match = wetLevel > 0 ? RootMeanSquare(dry) / wetLevel : 0;
    Amplify(dry, 1 - mix);
    Add(dry, wet, mix * match);
}

void Sweep(Samples& samples, const Stroke& stroke, const Samples& hertz, float sharpness,
           float Filter::Output::* output) {
    Filter filter;
    float tunedTo = -1;
    stroke.Process(samples, [&](std::size_t index, float sample) {
        // Tuning takes a tangent, so it is done at most once every kStep samples and only if the
        // cutoff has moved. No cutoff is -1, so index 0 tunes the filter in any case.
        if (index % Contour::kStep == 0 && hertz[index] != tunedTo) {
            tunedTo = hertz[index];
            filter.Tune(tunedTo, sharpness);
        }
        return filter.Step(sample).*output;
    });
}

// Serves three effects that differ only in the output they keep, which is why the allowed name
// comes from the node itself.
template <float Filter::Output::* output>
Effect ReadFilter(const DataNode& node) {
    node.AllowOnly({MainField(node).Key(), "q"});
    const Contour cutoff(MainField(node), kHertzLimits);
    const float sharpness = ReadNumber(node, "q", kSharpnessLimits, Filter::kFlat);
    return [=](Samples& samples, const Stroke& stroke) {
        Samples hertz = cutoff.Trace(stroke);
        // The cutoff follows the note: 800 Hz at a transpose of 2 becomes 1600 Hz. This can go
        // past kHertzLimits, but Filter::Tune clamps what it is given.
        Amplify(hertz, stroke.transpose);
        Sweep(samples, stroke, hertz, sharpness, output);
    };
}

/// A throat keeps its shape whatever the note, so formants are not transposed.
Effect ReadFormants(const DataNode& node) {
    node.AllowOnly({"formants", "q"});
    std::vector<Contour> formants;
    for (const DataNode& formant : MainField(node).Items())
        formants.emplace_back(formant, kHertzLimits);
    const float sharpness = ReadNumber(node, "q", kSharpnessLimits, kFormantSharpness);
    return [=](Samples& samples, const Stroke& stroke) {
        Samples sum(stroke.size);
        float gain = 1;
        for (const Contour& formant : formants) {
            // Each formant filters the untouched input, side by side with the others. Filtering
            // one band's output again would leave next to nothing.
            Samples band = samples;
            Sweep(band, stroke, formant.Trace(stroke), sharpness, &Filter::Output::band);
            Add(sum, band, gain);
            // The gains run 1, -0.8, 0.64, -0.512 and so on, in the order the formants are listed.
            gain *= kFormantFalloff;
        }
        samples = std::move(sum);
    };
}

/// The pitches at which a struck thing rings.
Effect ReadResonances(const DataNode& node) {
    struct Mode {
        float hertz, decay, gain;
    };
    node.AllowOnly({"resonate", "mix"});
    std::vector<Mode> modes;
    for (const DataNode& mode : MainField(node).Items()) {
        const auto numbers = mode.Items();
        if (numbers.size() != 3)
            mode.Fail("a resonance is [hertz, seconds, decibels]");
        modes.push_back({ReadNumber(numbers[0], kHertzLimits), ReadNumber(numbers[1], kLengthLimits),
                         DecibelsToGain(ReadNumber(numbers[2], kDecibelLimits))});
    }
    const float mix = ReadNumber(node, "mix", kFractionLimits, 1);
    return [=](Samples& samples, const Stroke& stroke) {
        Samples sum(stroke.size);
        for (const Mode& mode : modes) {
            const float hertz = mode.hertz * stroke.transpose;
            // A two-pole band filter rings down by exp(-pi * hertz / (sharpness * kSampleRate))
            // each sample. Setting that equal to DecayPerSample and solving gives this line. A
            // mode of 440 Hz and 1 second needs a sharpness of about 200. A transposed mode keeps
            // its decay time, as its sharpness grows with its pitch.
            const float sharpness = kPi * hertz / kSampleRate / -std::log(DecayPerSample(mode.decay));
            Filter filter(hertz, sharpness);
            Samples ring = samples;
            stroke.Process(ring, [&](std::size_t, float sample) { return filter.Step(sample).band; });
            // Dividing by the peak makes `gain` the mode's own peak, however strongly the input
            // happened to excite it. A silent ring is left out, as it has no peak to divide by.
            if (const float peak = Peak(ring); peak > 0)
                Add(sum, ring, mode.gain / peak);
        }
        Blend(samples, sum, mix);
    };
}

Effect ReadVolume(const DataNode& node) {
    node.AllowOnly({"volume"});
    return [volume = Contour(MainField(node), kVolumeLimits)](Samples& samples, const Stroke& stroke) {
        std::ranges::transform(samples, volume.Trace(stroke), samples.begin(), std::multiplies());
    };
}

Effect ReadRing(const DataNode& node) {
    node.AllowOnly({"ring", "mix"});
    // This constructor makes a sine without roughness or modulation. Render moves it with the
    // note, and fits whole cycles into a circular stroke.
    const Oscillator carrier(Contour(MainField(node), kHertzLimits));
    const float mix = ReadNumber(node, "mix", kFractionLimits, 1);
    return [=](Samples& samples, const Stroke& stroke) {
        // At a mix of 0 the factor stays 1 and nothing changes; at 0.5 it swings between 0 and 1;
        // at 1 it is the tone itself, from -1 to 1.
        std::ranges::transform(samples, carrier.Render(stroke), samples.begin(),
                               [mix](float sample, float tone) { return sample * Lerp(1.0f, tone, mix); });
    };
}

Effect ReadDrive(const DataNode& node) {
    node.AllowOnly({"drive"});
    return [drive = Contour(MainField(node), kDriveLimits)](Samples& samples, const Stroke& stroke) {
        // Measured against the peak, a drive bends the wave equally whether the stroke came in
        // loud or faint. The peak leaves at tanh(gain), about 0.76 for a steady drive of 1.
        // Silence is left as it is.
        if (const float peak = Peak(samples); peak > 0)
            std::ranges::transform(
                samples, drive.Trace(stroke), samples.begin(),
                [peak](float sample, float gain) { return std::tanh(sample / peak * gain); });
    };
}

/// Holds each sample as a cheap converter would.
Effect ReadCrush(const DataNode& node) {
    node.AllowOnly({"crush"});
    const std::size_t hold = SampleCount(1 / ReadNumber(MainField(node), kHertzLimits));
    return [hold](Samples& samples, const Stroke&) {
        // Works in place because the first sample of each group is copied onto itself before the
        // others read it. With a hold of 4, samples 4 to 7 all take the value of sample 4.
        for (std::size_t index = 0; index < samples.size(); ++index)
            samples[index] = samples[index - index % hold];
    };
}

/// Gives back what it was given a fixed time ago, again and again, duller each time.
class DelayLine {
public:
    // The line is at least one sample long, since Step reads `past` before anything else.
    DelayLine(float seconds, float feedback, float dullness)
        : past(std::max<std::size_t>(SampleCount(seconds), 1)), feedback(feedback), dullness(dullness) {}

    float Step(float input) {
        constexpr float kFloor = 1e-15f; // Above the slow denormal numbers.
        // The old value is read before the new one overwrites it, so the delay is exactly
        // `past.size()` samples. `dulled` is a running average that takes the highs out of what is
        // fed back, not out of what is returned at once. A dullness of 0 feeds the output back as
        // it is.
        const float output = past[position];
        dulled = Lerp(output, dulled, dullness) + kFloor;
        past[position] = input + dulled * feedback;
        if (++position == past.size())
            position = 0;
        return output;
    }

    /// Smears in time without colouring.
    float Diffuse(float input) { return Step(input) * (1 - feedback * feedback) - input * feedback; }

private:
    Samples past;
    std::size_t position = 0;
    float feedback;
    float dullness;
    float dulled = 0;
};

Effect ReadDelay(const DataNode& node) {
    constexpr float kDullness = 0.3f;
    node.AllowOnly({"delay", "feedback", "mix"});
    const float seconds = ReadNumber(MainField(node), kDelayLimits);
    const float feedback = ReadNumber(node, "feedback", kFeedbackLimits, 0);
    const float mix = ReadNumber(node, "mix", kFractionLimits, 0.5f);
    return [=](Samples& samples, const Stroke& stroke) {
        DelayLine line(seconds, feedback, kDullness);
        Samples wet = samples;
        // Step returns only what is past, never the input, so `wet` holds echoes alone and Blend
        // supplies the direct sound. With a feedback of 0 there is a single echo.
        stroke.Process(wet, [&](std::size_t, float sample) { return line.Step(sample); });
        Blend(samples, wet, mix);
    };
}

/// For what is heard from afar within a bed. A sound in the player's own room gets its echo from the mixer.
Effect ReadReverb(const DataNode& node) {
    // In seconds, with no common measure, so that no pitch rings longer than the rest.
    static constexpr std::array kWalls{0.0253f, 0.0289f, 0.0317f, 0.0353f,
                                       0.0397f, 0.0431f, 0.0479f, 0.0541f};
    static constexpr std::array kScatterers{0.0127f, 0.0089f, 0.0053f, 0.0019f};
    constexpr float kDullness = 0.35f;
    constexpr float kScatter = 0.6f;

    node.AllowOnly({"reverb", "mix"});
    const float decay = ReadNumber(MainField(node), kLengthLimits);
    const float mix = ReadNumber(node, "mix", kFractionLimits, 0.3f);
    return [=](Samples& samples, const Stroke& stroke) {
        // Each wall loses per pass what the decay asks for in the time that pass takes, so short
        // and long walls die away together. For a decay of 1 second, the 0.0253 second wall feeds
        // back about 0.84.
        std::vector<DelayLine> walls;
        for (const float seconds : kWalls)
            walls.emplace_back(seconds, std::pow(DecayPerSample(decay), seconds * kSampleRate), kDullness);
        // Diffuse treats all frequencies alike only while the dullness is 0.
        std::vector<DelayLine> scatterers;
        for (const float seconds : kScatterers)
            scatterers.emplace_back(seconds, kScatter, 0);

        Samples wet = samples;
        stroke.Process(wet, [&](std::size_t, float sample) {
            float tail = 0;
            // The walls stand side by side and their sum goes through the scatterers one after
            // another. The sum needs no scaling, since Blend matches its strength to the dry
            // sound.
            for (DelayLine& wall : walls)
                tail += wall.Step(sample);
            for (DelayLine& scatterer : scatterers)
                tail = scatterer.Diffuse(tail);
            return tail;
        });
        Blend(samples, wet, mix);
    };
}

struct Reader {
    std::string_view name;
    Effect (*read)(const DataNode&);
};

// A new effect needs an entry here, and its reader must allow the same name. The error message
// lists the names in this order.
constexpr Reader kReaders[] = {
    {"lowpass", ReadFilter<&Filter::Output::low>},
    {"bandpass", ReadFilter<&Filter::Output::band>},
    {"highpass", ReadFilter<&Filter::Output::high>},
    {"formants", ReadFormants},
    {"resonate", ReadResonances},
    {"volume", ReadVolume},
    {"ring", ReadRing},
    {"drive", ReadDrive},
    {"crush", ReadCrush},
    {"delay", ReadDelay},
    {"reverb", ReadReverb},
};

} // namespace

Effect ReadEffect(const DataNode& node) {
    std::string names;
    for (const Reader& reader : kReaders) {
        // The test for emptiness must come first, as MainField takes the front field unchecked.
        if (!node.Fields().empty() && MainField(node).Key() == reader.name)
            return reader.read(node);
        names.append(" ").append(reader.name);
    }
    node.Fail("an effect begins with one of:" + names);
}

} // namespace drennholt
