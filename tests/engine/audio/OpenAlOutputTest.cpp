/*
 * Listens to what OpenAL really puts out: a Recorder takes the device's sound and the tests
 * measure sides, echoes, pitch, clicks and gaps in it. Listen runs the game for a while and hands
 * over what was recorded since the last time, so what a test takes first and throws away matters
 * as much as what it keeps. The last tests choose a driver through the environment and therefore
 * run in child processes.
 */
#include "engine/audio/OpenAlOutput.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "support/Hearing.h"
#include "support/TestDevice.h"

#include <cstdlib>
#include <numeric>

namespace drennholt {
namespace {

// Peaks below this count as silence.
constexpr float kSilent = 0.0005f;

AudioClipPtr Hum(int hertz) {
    return ClipFrom(fmt::format("{{length: 1, loop: true, layers: [{{wave: Sine, pitch: {}}}]}}", hertz));
}

float GreatestJump(const Samples& samples) {
    Samples jumps(samples.size());
    // The first value written is a copy of the first sample and no difference, which is why the
    // next line skips it.
    std::adjacent_difference(samples.begin(), samples.end(), jumps.begin());
    return Peak(std::span(jumps).subspan(1));
}

class OpenAlOutputTest : public DeviceTest {
protected:
    StereoSamples Listen(double seconds) {
        device->Run(seconds);
        return recorder.Take();
    }

    Recorder recorder{*device};
    Mixer& mixer = Service<Mixer>();
    Ref<SceneObject> head = World().Create("head").Add<AudioListener>().Object();
    Ref<AudioSource> source = World().Create("source", {0, 0, 2}).Add<AudioSource>();
};

TEST_F(OpenAlOutputTest, ASourceOnTheLeftIsHeardLeft) {
    const auto leftOverRight = [&] {
        // Heard and thrown away, so that the change to the new position is over before the
        // measuring starts.
        Listen(0.1);
        const StereoSamples heard = Listen(0.3);
        EXPECT_GT(Peak(heard.left) + Peak(heard.right), 0.05f);
        return GainToDecibels(RootMeanSquare(heard.left)) - GainToDecibels(RootMeanSquare(heard.right));
    };
    source->Object().SetPosition({-3, 0, 0});
    source->Play(Hum(400), true);
    EXPECT_GT(leftOverRight(), 10);
    // The head now faces the source, and both ears get the same. Sixty degrees further on, the
    // source is on its right.
    head->SetRotation(Euler(0, -90, 0));
    EXPECT_NEAR(leftOverRight(), 0, 0.5);
    head->SetRotation(Euler(0, -150, 0));
    EXPECT_LT(leftOverRight(), -6);
    source->positional = false;
    EXPECT_NEAR(leftOverRight(), 0, 0.5);
}

TEST_F(OpenAlOutputTest, TheEchoGroupHasATailAsLongAsTheRoomMakesIt) {
    const AudioClipPtr clap = ClipFrom("{length: 0.1, layers: [{wave: PinkNoise}]}");
    const auto tailIn = [&](const MixerGroup& group) {
        source->group = &group;
        source->PlayOneShot(clap);
        // Four seconds are also long enough for one clap to die away before the next call.
        const Samples heard = Listen(4).left;
        // The clap lasts 0.1 seconds, so whatever sounds between 0.4 and 0.6 is echo. It is given
        // relative to the whole recording.
        return Loudness(Between(heard, 0.4, 0.6)) - Loudness(heard);
    };
    mixer.Group("Echo").echo = 0.5f;
    EXPECT_LT(tailIn(mixer.Group("Dry")), -80);
    const float tail = tailIn(mixer.Group("Echo"));
    EXPECT_GT(tail, -30);
    mixer.acoustics.decay = 0.5f;
    EXPECT_LT(tailIn(mixer.Group("Echo")), tail - 15);
}

TEST_F(OpenAlOutputTest, FollowsPitchAndStopsWithoutAClick) {
    source->pitch = 1.5f;
    source->Play(Hum(70), true);
    const Samples playing = Listen(1.5).left;
    // 70 at pitch 1.5 is 105. A strength close to the peak means that there is hardly anything but
    // this tone.
    EXPECT_GT(StrengthAt(105, playing), 0.9f * Peak(playing));

    // Stopping after one to four frames cuts the wave at different points. A hard cut would show
    // up as a jump between two neighbouring samples.
    for (int frames = 1; frames < 5; ++frames) {
        source->Play();
        device->RunFrames(frames);
        source->Stop();
        const Samples heard = Listen(0.3).left;
        EXPECT_LT(GreatestJump(heard), Peak(playing) / 10);
        EXPECT_LT(Peak(Between(heard, 0.15, 0.3)), kSilent);
    }
}

TEST_F(OpenAlOutputTest, ASoundIsJoinedWhereTheGameHasItAfterAPauseOrOutOfRange) {
    // One second each of 440, 880 and 1760, so the pitch heard tells how far the sound has come.
    source->Play(ClipFrom("{length: 3, layers: [{wave: Sine, notes: A4 A5 A6, beat: 1}]}"));
    EXPECT_GT(StrengthAt(440, Listen(0.5).left), 0.03f);

    // The source is 2 away, so this puts it out of range. The sound goes on unheard from 0.5 to
    // 1.2, and must come back in the middle of the second note.
    source->range = 1;
    // The first tenth is left out, since the sound may take a moment to fade.
    EXPECT_LT(Peak(Between(Listen(0.7).left, 0.1, 0.7)), kSilent);
    source->range = 10;
    EXPECT_GT(StrengthAt(880, Listen(0.3).left), 0.03f);

    // Here the sound stands still instead: it stops at 1.5 and after five seconds is still in the
    // second note.
    mixer.listener.paused = true;
    EXPECT_LT(Peak(Between(Listen(5).left, 0.1, 5)), kSilent);
    mixer.listener.paused = false;
    EXPECT_GT(StrengthAt(880, Listen(0.3).left), 0.03f);
}

TEST_F(OpenAlOutputTest, AStreamFedInLumpsPlaysWithoutAGapAndToItsEnd) {
    // A lump lasts 0.02 seconds and a frame about 0.033, so a frame needs one lump or two.
    constexpr std::size_t kLump = kSampleRate / 50;
    constexpr double kSlowFrame = 1.0 / 30;
    std::size_t fed = 0;
    while (Time().Now() < 2) {
        // Feeds until the stream reaches just past the present. The count of samples fed also
        // tells Tone where to go on, so the wave has no break between lumps.
        for (; SecondsOf(fed) <= Time().Now(); fed += kLump)
            source->Feed(Tone(110, 0.5f, kLump, fed));
        device->RunFrames(1, kSlowFrame);
    }
    const Samples heard = Listen(0.5).left;
    EXPECT_LT(GreatestJump(Samples(heard.begin(), heard.begin() + SampleCount(2))), Peak(heard) / 20);
    // A steady sine has a root mean square of its peak over the square root of 2. Silence after
    // the stream lowers that by the share of time it fills: 2 seconds of sound in 2.5 give about
    // 0.63 of the peak. A lump lost or played twice would shift the value.
    EXPECT_NEAR(RootMeanSquare(heard), Peak(heard) * std::sqrt(SecondsOf(fed) / SecondsOf(heard.size()) / 2),
                0.001);
    EXPECT_THAT(mixer.Sounds(), testing::IsEmpty());
}

TEST_F(OpenAlOutputTest, ACrowdLosesItsFaintestAndDoesNotClip) {
    const AudioClipPtr crowd = Hum(400);
    // The faint sound comes first and the loud one last, so neither an early nor a late start can
    // explain which of them is heard.
    mixer.PlayFlat(Hum(1000), 0.5f);
    for (int count = 0; count < 300; ++count)
        mixer.PlayFlat(crowd, 0.9f);
    mixer.PlayFlat(Hum(2000));
    const Samples heard = Listen(0.8).left;
    EXPECT_LT(Peak(heard), 1.001f);
    // Clipping a tone of 400 would add its third harmonic at 1200.
    EXPECT_LT(StrengthAt(3 * 400, heard), StrengthAt(400, heard) / 50);
    EXPECT_GT(StrengthAt(2000, heard), 20 * StrengthAt(1000, heard));
}

TEST_F(OpenAlOutputTest, DevicesInOneProcessHearOnlyThemselves) {
    source->Play(Hum(400), true);
    {
        TestDevice other;
        Recorder otherRecorder(other);
        other.Do([] { Service<Mixer>().PlayFlat(Hum(1000)); });
        // The two devices take turns frame by frame, so a mix-up of their outputs would show in
        // both recordings.
        for (int frame = 0; frame < 30; ++frame) {
            device->RunFrames();
            other.RunFrames();
        }
        const Samples theirs = otherRecorder.Take().left;
        EXPECT_GT(StrengthAt(1000, theirs), 50 * StrengthAt(400, theirs));
        device->RunFrames();
    }
    // Recorded partly beside the other device and partly after its end, which must not disturb
    // this one.
    const Samples ours = Listen(1).left;
    EXPECT_GT(StrengthAt(400, ours), 0.95f * Peak(ours));
    EXPECT_LT(StrengthAt(1000, ours), kSilent);
}

/// OpenAL reads its choice of driver once, so each of these runs in a process of its own.
class SoundCardTest : public testing::Test {
protected:
    // In this style GoogleTest starts the test program afresh for the child instead of carrying on
    // in a bare fork.
    SoundCardTest() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

    // The check is a plain function pointer, so the lambdas passed here cannot capture anything.
    static void ExpectWithDriver(const char* driver, bool (*check)(TestDevice&)) {
        const auto run = [&] {
            // Set before the device is made, since a later change would go unnoticed. It happens
            // in the child and leaves the other tests alone.
            setenv("ALSOFT_DRIVERS", driver, 1);
            TestDevice device;
            // An error in the log fails the test even if the check itself is content.
            return device.Do([&] { return check(device); }) && device.log.ErrorCount() == 0;
        };
        // The result travels as the exit code, 0 for success. The device is already gone when run
        // returns, and _Exit then leaves without running static destructors.
        EXPECT_EXIT(std::_Exit(run() ? 0 : 1), testing::ExitedWithCode(0), "");
    }
};

TEST_F(SoundCardTest, WithNoneThereIsAWarning) {
    ExpectWithDriver("loopback", [](TestDevice& device) {
        return !OpenAlOutput::OpenSoundCard() && device.Logged(LogLevel::Warning, "No sound device");
    });
}

TEST_F(SoundCardTest, TheGameRunsOnAndCanQuitWhileClipsAreRendered) {
    ExpectWithDriver("null", [](TestDevice& device) {
        const auto card = OpenAlOutput::OpenSoundCard();
        if (!card)
            return false;
        // The card has to be in place before the clips are played, so that they go out through it.
        device.Provide<AudioOutput>(card);
        Service<Mixer>().PlayFlat(AudioClip::Load("ui_click"));
        Service<Mixer>().PlayFlat(AudioClip::Load("lab_ambience"));
        device.Run(1);
        // After a second the click is over and the ambience still plays. The device is then torn
        // down with that sound going.
        return Service<Mixer>().Sounds().size() == 1;
    });
}

} // namespace
} // namespace drennholt
