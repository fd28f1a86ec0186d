/*
 * Renders sound recipes to samples and measures them. The shipped recipes are held to general
 * rules on loudness, clipping, seams and endings, while small recipes written in the tests pin
 * down loops, tunes, effects, gains and error messages. Both sorts lean on SeamOf, which judges a
 * loop's join against the wave around it, and on the strength of single frequencies.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Assets.h"
#include "support/Hearing.h"

#include <gmock/gmock.h>

namespace drennholt {
namespace {

/// How sharply the wave bends where the end meets the start, against the sharpest bend anywhere near.
float SeamOf(const Samples& loop) {
    // A twentieth of a second to either side counts as near, so the loop has to be longer than
    // that.
    constexpr std::size_t kNear = kSampleRate / 20;
    // The bend is the second difference of three neighbours: 1, 2, 3 gives 0 and 1, 2, 1 gives 2.
    // Places past the end wrap round to the start, so the bend can be taken across the join.
    const auto bendAt = [&](std::size_t index) {
        const auto at = [&](std::size_t place) { return loop[place % loop.size()]; };
        return std::abs(at(index - 1) - 2 * at(index) + at(index + 1));
    };
    // Starting above zero keeps the division below sound when the loop is silent.
    float sharpest = 1e-4f;
    for (std::size_t away = 1; away < kNear; ++away)
        sharpest = std::max({sharpest, bendAt(loop.size() + away), bendAt(loop.size() - 1 - away)});
    // The last and the first sample are the two whose neighbours lie across the join. The loop
    // above leaves out exactly these, so a result above 1 means the join bends more sharply than
    // anything near it.
    return std::max(bendAt(loop.size()), bendAt(loop.size() - 1)) / sharpest;
}

// Whatever is passed as more goes in front of the layers and must bring its own comma, as in
// "loop: true,".
Samples Render(std::string_view layers, std::string_view more = "") {
    return ClipFrom(fmt::format("{{length: 1, {} layers: [{}]}}", more, layers))->Render();
}

class EveryRecipe : public testing::TestWithParam<std::string> {};

TEST_P(EveryRecipe, IsEvenlyLoudUnclippedAndWithoutClicks) {
    Samples previous;
    for (const AudioClipPtr& take : AudioClip::LoadTakes(GetParam())) {
        const Samples samples = take->Render();
        ASSERT_TRUE(std::ranges::all_of(samples, [](float sample) { return std::abs(sample) < 1; }));
        EXPECT_NEAR(Loudness(samples), take->IntendedLoudness(), 1.5) << "too spiky for its level; add drive";
        // A loop is judged by its join. Any other sound must have died down to a tenth of its peak
        // in its last six milliseconds.
        if (take->IsLoop())
            EXPECT_LT(SeamOf(samples), 1.5f) << "the loop has a seam";
        else
            EXPECT_LT(Peak(std::span(samples).last(SampleCount(0.006))), Peak(samples) / 10)
                << "it is cut off";
        // Each take is compared with the one before it, and exchange stores it for the next round.
        // The first meets an empty one.
        EXPECT_NE(samples, std::exchange(previous, samples)) << "two takes are the same";
    }
}

// The asset's name becomes the test's name, for which GoogleTest accepts letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Sounds, EveryRecipe, testing::ValuesIn(ListAssets("sounds", ".yaml")),
                         [](const auto& test) { return test.param; });

TEST(AudioClip, LoopsCloseWhateverTheirPitchesAndTails) {
    const char* layers[] = {
        "{wave: Sine, pitch: 100.25}",
        "{wave: Sine, pitch: {value: 83.3, wobble: {rate: 2.3, depth: 0.2}}, fm: {ratio: 1.37, depth: 2}}",
        "{wave: Sine, effects: [{ring: 7.3}, {volume: {value: 1, drift: {rate: 2.5, depth: 1}}}]}",
        "{wave: BrownNoise, effects: [{lowpass: 100, q: 9}, {lowpass: 200}, {delay: 0.3}, {reverb: 2}]}",
        "{wave: Sine, pitch: 101, at: 0.8, length: 0.5}",
    };
    for (const char* layer : layers) {
        const Samples loop = Render(layer, "loop: true,");
        EXPECT_LT(SeamOf(loop), 1.5f) << layer;
        EXPECT_GT(Peak(Between(loop, 0, 0.05)), 0.01f) << layer;
    }
    // The counterexample: its volume climbs from 0 to 1, so the ends cannot meet. It shows that
    // SeamOf does notice a bad join.
    const Samples open = Render("{wave: Noise, effects: [{lowpass: 200}, {volume: [0, 1]}]}", "loop: true,");
    EXPECT_GT(SeamOf(open), 1.5f) << "a line that ends elsewhere than it began must be caught";
}

TEST(AudioClip, PlaysATuneInTimeAndInTune) {
    // A beat is 0.125 seconds: A3 sounds until 0.125, a rest lasts until 0.25, the chord takes two
    // beats until 0.5, and then the tune starts over at -6 decibels, about half as strong. The
    // windows below stay just inside these bounds.
    const Samples tune = Render("{wave: Sine, notes: 'A3 - | C#5+Bb4:2', beat: 0.125, repeat: {fade: -6}}");
    const float first = StrengthAt(220, Between(tune, 0.01, 0.11));
    EXPECT_GT(first, 0.05f);
    EXPECT_LT(Peak(Between(tune, 0.14, 0.24)), first / 50);
    for (const float hertz : {554.4f, 466.2f})
        EXPECT_NEAR(StrengthAt(hertz, Between(tune, 0.26, 0.49)), first, first / 5) << hertz;
    EXPECT_NEAR(StrengthAt(220, Between(tune, 0.51, 0.61)), first / 2, first / 50);
}

TEST(AudioClip, EffectsMoveTheSoundWhereTheySay) {
    struct Case {
        const char* layer;
        float strong, weak;
    };
    // Each case names a frequency that the effect must leave strong and one that must be weak.
    // Ringing 1000 with 200, for example, moves the sound to 800 and 1200 and leaves nothing at
    // 1000.
    const Case cases[] = {
        {"{wave: Noise, effects: [{lowpass: 500}]}", 300, 3000},
        {"{wave: Noise, effects: [{highpass: 3000}]}", 5000, 500},
        {"{wave: Noise, effects: [{bandpass: [8000, 1000, 1000], q: 10}]}", 1000, 8000},
        {"{wave: Saw, pitch: 100, effects: [{formants: [700, 1100], q: 20}]}", 1100, 200},
        {"{wave: Crackle, effects: [{resonate: [[900, 0.2, 0], [2000, 0.2, -30]]}]}", 900, 2000},
        {"{wave: Sine, pitch: 1000, effects: [{ring: 200}]}", 1200, 1000},
        {"{wave: Sine, pitch: 200, effects: [{drive: 10}]}", 600, 400},
        {"{wave: Sine, pitch: 1000, effects: [{crush: 4000}]}", 3000, 2000},
        {"{wave: Sine, pitch: 1000, fm: {ratio: 0.3, depth: 2.4}}", 1300, 1000},
        {"{wave: Square, pitch: 200}", 600, 400},
    };
    for (const auto& [layer, strong, weak] : cases) {
        const Samples samples = Render(layer);
        // The bandpass case slides from 8000 to 1000 during the first half and then stays, so the
        // sound is measured in the second half.
        const auto late = Between(samples, 0.55, 0.95);
        // The floor of 0.001 keeps near silence from passing just because the weak frequency is
        // weaker still.
        EXPECT_GT(StrengthAt(strong, late), std::max(8 * StrengthAt(weak, late), 0.001f)) << layer;
    }
}

TEST(AudioClip, AGainMeansTheSameWhateverTheFiltersLeft) {
    const Samples samples = Render("{wave: Sine, pitch: 400},"
                                   "{wave: Sine, pitch: 600, gain: -6, effects: [{lowpass: 150}]}");
    // The lowpass at 150 takes most of a 600 tone away, yet -6 decibels must still come out as
    // half of the other tone. The gain therefore applies to the level after the filter.
    EXPECT_NEAR(StrengthAt(600, samples) / StrengthAt(400, samples), 0.5f, 0.03f);
}

TEST(AudioClip, ABrokenRecipeNamesItsLineAndProblem) {
    const std::pair<const char*, const char*> cases[] = {
        {"{wave: Sine, pich: 3}", "pich"},
        {"{gain: 1}", "either a wave or layers"},
        {"{wave: Sine, pitch: -5}", "must be from"},
        {"{wave: Sine, pitch: [[0.5, 100], [0.2, 200]]}", "must be from 0.5"},
        {"{wave: Sine, repeat: {every: 0}}", "must be from"},
        {"{wave: Sine, repeat: {count: 2}}", "every"},
        {"{wave: Sine, notes: C4 H4, beat: 0.1}", "\"H4\" is no note"},
        {"{wave: Sine, notes: 'C4:0', beat: 0.1}", "beats"},
        {"{wave: Sine, effects: [{q: 2, lowpass: 100}]}", "an effect begins with"},
    };
    for (const auto& [layer, problem] : cases)
        EXPECT_THAT([&] { ClipFrom(fmt::format("length: 1\nlayers:\n  - {}", layer)); },
                    testing::ThrowsMessage<AssetError>(
                        testing::AllOf(testing::HasSubstr("test.yaml:3"), testing::HasSubstr(problem))));
}

} // namespace
} // namespace drennholt
