/*
 * Plays encoded sound through a jitter buffer over a simulated line, and measures what comes out.
 * Speak encodes one frame a tick and files its packet in onTheWay under the tick of its arrival;
 * Wait delivers what is due, takes one frame and appends it to heard. Both go by the shared clock
 * now, so what was played at a given tick starts at sample tick * kFrameSize of heard, and the
 * tests look it up there.
 */
#include "net/voice/JitterBuffer.h"

#include "support/Hearing.h"

#include <gtest/gtest.h>

namespace drennholt {
namespace {

constexpr std::size_t kFrameSize = std::tuple_size_v<VoiceFrame>;
constexpr float kAmplitude = 0.3f;

/// A speaker whose packets take the time that a test gives each of them.
class JitterBufferTest : public testing::Test {
protected:
    /// The listener's clock has nothing to do with the speaker's.
    static constexpr VoiceTick kSpeakerClock = 70'000;

    /// A packet's time on the way, or none to lose it.
    using Transit = std::function<std::optional<int>()>;

    void Hum(int frames, float hertz, const Transit& transit) {
        Speak(Tone(hertz, kAmplitude, frames * kFrameSize, now * kFrameSize), transit);
    }

    // The speech must be a whole number of frames long, since first and subspan may not reach past
    // its end.
    void Speak(std::span<const float> speech, const Transit& transit) {
        for (; !speech.empty(); speech = speech.subspan(kFrameSize)) {
            VoiceFrame frame;
            std::ranges::copy(speech.first(kFrameSize), frame.begin());
            const VoicePacket packet{
                {1}, static_cast<std::uint32_t>(kSpeakerClock + now), encoder.Encode(frame)};
            // Each copy asks for its own transit, so one may be lost or overtaken while the other
            // arrives.
            for (int copy = 0; copy < copies; ++copy)
                if (const auto ticks = transit())
                    onTheWay.emplace(now + *ticks, packet);
            Wait(1);
        }
    }

    void Wait(int frames) {
        for (int count = 0; count < frames; ++count, ++now) {
            // Packets due at the same tick arrive in the order they were sent, as a multimap keeps
            // equal keys in order of insertion.
            while (!onTheWay.empty() && onTheWay.begin()->first <= now)
                buffer.Add(onTheWay.extract(onTheWay.begin()).mapped(), now);
            // A tick without a frame is noted as silence, or the positions in heard would no
            // longer match the ticks.
            const VoiceFrame frame = buffer.Take(now).value_or(VoiceFrame{});
            heard.insert(heard.end(), frame.begin(), frame.end());
        }
    }

    /// How many frames after a change of note it is heard.
    int Lag(int transit) {
        // Slides a window of three frames on from the change until the new note has 70% of its
        // strength. The transit is part of the result, and a note that is never heard gives 47,
        // where the window meets the end of the 50 frames.
        const VoiceTick change = now;
        Hum(50, 1000, [=] { return transit; });
        VoiceTick tick = change;
        while (tick + 3 < now && StrengthAt(1000, std::span(heard).subspan(
                                                      tick * kFrameSize, 3 * kFrameSize)) < 0.7f * kAmplitude)
            ++tick;
        return static_cast<int>(tick - change);
    }

    float LatestStrength(float hertz) const {
        return StrengthAt(hertz, std::span(heard).last(2 * kSampleRate));
    }

    JitterBuffer buffer;
    VoiceEncoder encoder;
    std::multimap<VoiceTick, VoicePacket> onTheWay;
    Samples heard;
    VoiceTick now = 0;
    int copies = 1;
    Random random{7};
};

TEST_F(JitterBufferTest, PutsShuffledAndDoubledPacketsBackInOrderAndThenCatchesUp) {
    copies = 2;
    Hum(250, 310, [&] { return random.Range(2, 14); });
    EXPECT_GT(LatestStrength(310), 0.93f * kAmplitude);

    copies = 1;
    Hum(150, 310, [] { return 2; });
    // Of these 7 ticks the transit takes 2, which leaves 5 for everything else.
    EXPECT_LE(Lag(2), 7);
}

TEST_F(JitterBufferTest, ConcealsLossAndFallsSilentAfterTheLastWord) {
    // The codec spends nothing on copies of a steady tone, so this has to move as speech does.
    const Samples babble = ClipFrom(R"(
        length: 8
        layers:
          - wave: Saw
            pitch: {value: 140, drift: {rate: 4, depth: 0.2}}
            effects:
              - formants: [{value: 550, drift: {rate: 6, depth: 0.4}}, 1400, 2400]
              - volume: {value: 1, wobble: {rate: 4, depth: 0.8}})")
                               ->Render();
    Speak(babble, [&] { return random.Chance(0.25f) ? std::nullopt : std::optional(3); });
    // The first 20 ticks are left out, because the first packet takes 3 to arrive and may itself
    // be lost.
    for (VoiceTick tick = 20; tick < now; ++tick)
        ASSERT_GT(Peak(std::span(heard).subspan(tick * kFrameSize, kFrameSize)), 0) << tick;
    EXPECT_GT(RootMeanSquare(heard), 0.9f * RootMeanSquare(babble));

    Wait(15);
    EXPECT_FALSE(buffer.Take(now));
    Wait(500);
    EXPECT_LE(Lag(3), 8);
}

TEST_F(JitterBufferTest, RecoversFromAStallAndFromForgedTimes) {
    Hum(50, 310, [] { return 1; });
    const VoiceTick release = now + 150;
    // The transit shrinks from 150 to 1 as now advances, so all 150 packets arrive together at
    // release, which is the first tick of the Lag below.
    Hum(150, 310, [&] { return static_cast<int>(release - now); });
    EXPECT_LE(Lag(1), 25);

    for (int count = 0; count < 1000; ++count)
        buffer.Add({{1}, random.Next(), encoder.Encode({})}, now);
    Hum(250, 310, [] { return 1; });
    EXPECT_GT(LatestStrength(310), 0.93f * kAmplitude);
    EXPECT_LE(Lag(1), 6);
}

} // namespace
} // namespace drennholt
