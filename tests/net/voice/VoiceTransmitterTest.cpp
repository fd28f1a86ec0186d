/*
 * Feeds a VoiceTransmitter from a tone microphone on simulated time and checks what it sends and
 * when, then which bytes VoicePacket refuses to read. Successive calls of Speak continue one
 * recording, so the transmitter's idea of the background carries over from one to the next.
 * SdlMicrophone is tested apart from these, in real time, with a file in place of a device.
 */
#include "net/voice/VoiceTransmitter.h"

#include "net/voice/SdlMicrophone.h"
#include "net/voice/ToneMicrophone.h"
#include "support/TestDevice.h"

#include <cstdlib>
#include <thread>

namespace drennholt {
namespace {

constexpr VoiceChannels kRoom{VoiceChannels::Bit(VoiceChannel::Room)};

class VoiceTransmitterTest : public DeviceTest {
protected:
    std::vector<VoicePacket> Speak(double seconds, float amplitude, double frame = TestDevice::kFrame) {
        microphone.amplitude = amplitude;
        std::vector<VoicePacket> packets;
        // The step decides how much each Capture finds: Speak(5, 0.2f, 5) takes a single step of
        // five seconds.
        for (int left = RoundToInt(seconds / frame); left > 0; --left) {
            device->RunFrames(1, frame);
            std::ranges::move(transmitter.Capture(kRoom), std::back_inserter(packets));
        }
        return packets;
    }

    // Declared before the transmitter, which is constructed from it.
    ToneMicrophone microphone{300};
    VoiceTransmitter transmitter{microphone, 0};
};

TEST_F(VoiceTransmitterTest, SendsWordsWithTheirEdgesButNotTheRoom) {
    constexpr float kFan = 0.015f;
    EXPECT_THAT(Speak(2, kFan), testing::IsEmpty());

    const auto word = Speak(10, 0.2f);
    EXPECT_NEAR(word.size(), 10 * kVoiceFramesPerSecond + 1, 1);
    // The word starts after two seconds, and the first packet is from one frame before that, so
    // its beginning is not cut off.
    EXPECT_EQ(word.front().spokenAt, 2 * kVoiceFramesPerSecond - 1);
    Speak(0.2, kFan);
    EXPECT_TRUE(transmitter.IsSpeaking());
    Speak(0.3, kFan);
    EXPECT_FALSE(transmitter.IsSpeaking());

    // In a quiet room, a whisper no louder than the fan was is speech.
    Speak(1, 0.0005f);
    // The same 0.015 that was held back above is now 30 times as loud as the room, and has to be
    // sent.
    EXPECT_THAT(Speak(1, kFan), testing::SizeIs(testing::Ge(kVoiceFramesPerSecond)));
}

TEST_F(VoiceTransmitterTest, SendsOnlyTheEndOfAStall) {
    const auto packets = Speak(5, 0.2f, 5);
    ASSERT_THAT(packets, testing::SizeIs(testing::AllOf(testing::Gt(0), testing::Lt(10))));
    // spokenAt counts recorded time and not packets sent, so the last one bears the number of the
    // final frame although most were dropped.
    EXPECT_EQ(packets.back().spokenAt, 5 * kVoiceFramesPerSecond - 1);
}

TEST_F(VoiceTransmitterTest, OnlyAWholeAndSoundPacketIsRead) {
    const VoicePacket good = Speak(0.2, 0.2f).back();
    const Bytes bytes = good.ToBytes();
    EXPECT_EQ(VoicePacket::Parse(bytes).speech, good.speech);
    for (std::size_t size = 0; size < bytes.size(); ++size)
        EXPECT_THROW(VoicePacket::Parse(std::span(bytes).first(size)), ProtocolError) << size;

    // The first byte of Opus gives the length of a frame, and how many follow.
    constexpr std::uint8_t kOneOf20Ms = 0x08, kOneOf60Ms = 0x18, kTwoUnequalOf10Ms = 0x02;
    // In order: no channel, a set of channels that is refused, no speech, a byte too many, too
    // long a frame, and a first frame that claims 200 bytes where one follows.
    const VoicePacket forgeries[] = {
        {{0}, 0, good.speech},
        {{0x81}, 0, good.speech},
        {kRoom, 0, {}},
        {kRoom, 0, Bytes(kMaxSpeechBytes + 1, kOneOf20Ms)},
        {kRoom, 0, Bytes(20, kOneOf60Ms)},
        {kRoom, 0, {kTwoUnequalOf10Ms, 200, 1}},
    };
    for (const VoicePacket& forgery : forgeries)
        EXPECT_THROW(VoicePacket::Parse(forgery.ToBytes()), ProtocolError) << &forgery - forgeries;
}

class SdlMicrophoneTest : public DeviceTest {
protected:
    SdlMicrophoneTest() {
        // These have to be set before Open, which is when SDL's disk driver is to take its
        // recording from the file.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILEIN", file.c_str(), 1);
    }

    const Path file = profile / "speech.raw";
    SdlMicrophone microphone;
};

TEST_F(SdlMicrophoneTest, WarnsWithoutADeviceAndRecordsWithOne) {
    // The file does not exist yet, so there is nothing to record from. The same object must still
    // open once it has been written.
    EXPECT_FALSE(microphone.Open());
    EXPECT_TRUE(device->Logged(LogLevel::Warning, "No microphone"));

    const Samples spoken = Tone(440, 0.5f, SampleCount(30));
    const auto bytes = std::as_bytes(std::span(spoken));
    WriteFileAtomically(file, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    ASSERT_TRUE(microphone.Open());

    Samples recorded;
    // SDL records in real time, so this waits on the real clock and gives up after a minute.
    for (const double giveUp = MonotonicSeconds() + 60; recorded.size() < SampleCount(0.2);) {
        ASSERT_LT(MonotonicSeconds(), giveUp);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        microphone.Read(recorded);
    }
    EXPECT_NEAR(StrengthAt(440, recorded), 0.5f, 0.01f);
}

} // namespace
} // namespace drennholt
