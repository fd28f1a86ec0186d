/*
 * Plays short clips through an AudioSource and looks at what the Mixer then holds and how loud it
 * arrives, without a sound card. Time is moved by the test device, so lengths, pauses and loops
 * can be checked to a fraction of a second. The tests cover the source's clip, its one-shots, what
 * remains when the object goes, and the volumes that multiply into a gain.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioListener.h"
#include "support/Hearing.h"
#include "support/TestDevice.h"

namespace drennholt {
namespace {

class AudioSourceTest : public DeviceTest {
protected:
    Mixer& mixer = Service<Mixer>();
    const AudioClipPtr growl = ClipFrom("{length: 1, layers: [{wave: Saw}]}", "growl");
    const AudioClipPtr yelp = ClipFrom("{length: 0.5, layers: [{wave: Sine}]}", "yelp");
    // Held as Refs, because a test destroys the dog while the fixture lives on.
    Ref<SceneObject> dog = World().Create("dog");
    Ref<AudioSource> source = dog->Add<AudioSource>();
};

TEST_F(AudioSourceTest, AClipLastsForItsLengthOverItsPitchInRealTime) {
    // Game time stands still for the whole test, yet the sounds must run on.
    Time().scale = 0;
    source->pitch = 2;
    source->Play(growl);
    // One second at pitch 2 lasts 0.5, so the clip still plays at 0.45 and is over at 0.55.
    device->Run(0.45);
    EXPECT_TRUE(source->IsPlaying(growl));
    device->Run(0.1);
    EXPECT_FALSE(source->IsPlaying());

    source->Play(growl, true);
    device->Run(3.2);
    EXPECT_TRUE(source->IsPlaying());
    // Turning the loop off lets the current pass finish. After 3.2 seconds that pass ends at 3.5,
    // and the run goes to 3.55.
    source->loop = false;
    device->Run(0.35);
    EXPECT_THAT(mixer.Sounds(), testing::IsEmpty());
}

TEST_F(AudioSourceTest, EveryKindOfPauseHoldsASoundWhereItIs) {
    const std::function<void(bool)> pauses[] = {
        [&](bool paused) { paused ? source->Pause() : source->Resume(); },
        [&](bool paused) { mixer.listener.paused = paused; },
        [&](bool paused) { device->SetPaused(paused); },
    };
    for (const auto& pause : pauses) {
        source->Play(growl);
        device->Run(0.5);
        pause(true);
        device->Run(2);
        ASSERT_TRUE(mixer.Find("growl"));
        // A paused sound stays in the mixer and arrives with no gain.
        EXPECT_EQ(mixer.Hear(*mixer.Find("growl")).gain, 0);
        pause(false);
        // The clip had played 0.5 of its second. Another 0.4 leaves it playing at 0.9 and 0.2 more
        // ends it, so the two seconds of pause did not count.
        device->Run(0.4);
        EXPECT_TRUE(source->IsPlaying());
        device->Run(0.2);
        EXPECT_FALSE(source->IsPlaying());
    }
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheClipUntilStopped) {
    source->PlayOneShot(yelp);
    source->PlayOneShot(nullptr);
    // IsPlaying speaks for the source's clip, not for its one-shots.
    EXPECT_FALSE(source->IsPlaying());
    source->Play(growl, true);
    // Playing again replaces the clip rather than adding to it, so one growl and two yelps make
    // three sounds.
    source->Play(growl, true);
    source->PlayOneShot(yelp);
    device->RunFrames();
    EXPECT_EQ(mixer.Sounds().size(), 3);
    device->Run(0.6);
    EXPECT_FALSE(mixer.Find("yelp"));

    source->PlayOneShot(yelp);
    // This yelp belongs to the mixer and not to the source, so it is the one that Stop leaves.
    mixer.PlayFlat(yelp);
    source->Stop();
    EXPECT_EQ(mixer.Sounds().size(), 1);
}

TEST_F(AudioSourceTest, AOneShotOutlivesItsObjectWhereThatWasLast) {
    source->Play(growl, true);
    source->PlayOneShot(yelp, 0.5f);
    dog->SetPosition({1, 0, 0});
    // Changed after the yelp began, and still counted: 0.5 for the shot times 0.5 for the source
    // gives 0.25.
    source->volume = 0.5f;
    dog->Destroy();
    device->Run(0.4);

    ASSERT_EQ(mixer.Sounds().size(), 1);
    const Mixer::Arrival arrival = mixer.Hear(*mixer.Find("yelp"));
    EXPECT_EQ(arrival.offset, Vec3(1, 0, 0));
    EXPECT_EQ(arrival.gain, 0.25f);
    device->Run(0.2);
    EXPECT_THAT(mixer.Sounds(), testing::IsEmpty());
}

TEST_F(AudioSourceTest, ALoopFollowsItsObjectOnAndOffAndKeepsOutOfStepWithOthers) {
    const Template lamp{"lamp", [&](SceneObject& self) { self.Add<AudioSource>().PlayWhileEnabled(growl); }};
    SceneObject& object = World().Instantiate(lamp);
    EXPECT_EQ(mixer.Sounds().size(), 1);
    object.SetActive(false);
    // Play on an inactive object must start nothing.
    object.Get<AudioSource>()->Play();
    EXPECT_THAT(mixer.Sounds(), testing::IsEmpty());
    object.SetActive(true);
    // No time passes between this start and the restart of the first lamp, so the gap measured
    // below has to come from where in the clip they begin.
    World().Instantiate(lamp);
    device->Run(1.5);
    ASSERT_EQ(mixer.Sounds().size(), 2);
    EXPECT_GT(std::abs(mixer.Sounds()[0].time - mixer.Sounds()[1].time), 0.1);
}

TEST_F(AudioSourceTest, DistanceGroupAndListenerAllTakeTheirShare) {
    SceneObject& head = World().Create("head", {100, 0, 0});
    head.Add<AudioListener>();
    source->Play(growl, true);
    const auto gainAt = [&](float distance) {
        dog->SetPosition({100, 0, distance});
        device->RunFrames();
        return mixer.Hear(*mixer.Find("growl")).gain;
    };
    // The gain is full up to the near distance, halves when that doubles, and is exactly 0 at the
    // range.
    EXPECT_EQ(gainAt(source->nearDistance), 1);
    EXPECT_NEAR(gainAt(2 * source->nearDistance), 0.5f, 0.01f);
    EXPECT_NEAR(gainAt(source->range - 0.1f), 0, 0.001f);
    EXPECT_EQ(gainAt(source->range), 0);

    mixer.world.volume = 0.1f;
    EXPECT_EQ(gainAt(1), 0.1f);
    source->positional = false;
    // A sound without a position ignores the distance and also the world's volume, which is still
    // 0.1.
    EXPECT_EQ(gainAt(1000), 1);
    source->group = &mixer.Group("Voices");
    mixer.Group("Voices").volume = 0.5f;
    mixer.listener.volume = 0.5f;
    // The group's 0.5 times the listener's 0.5 makes 0.25.
    EXPECT_EQ(gainAt(1000), 0.25f);

    // A second pair of ears takes over, and hands back.
    source->positional = true;
    dog->Add<AudioListener>();
    // These ears sit on the dog itself, at no distance, so nothing is lost on the way. Once they
    // are gone, the head 1000 away hears nothing.
    EXPECT_EQ(gainAt(1000), 0.25f);
    dog->Get<AudioListener>()->Destroy();
    EXPECT_EQ(gainAt(1000), 0);
}

} // namespace
} // namespace drennholt
