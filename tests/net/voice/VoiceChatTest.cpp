/*
 * Puts several simulated devices into a room and checks who hears whom through VoiceChat. Enter
 * and Seat make a Player on a peer, with a tone microphone, a chat and a spawned character that
 * carries the listener. Players hum different notes, so Listen can pick one speaker out of all
 * that a listener's Recorder took. Tests then move characters, open triggers or change chat
 * settings, and listen again.
 */
#include "net/voice/VoiceChat.h"

#include "engine/audio/AudioListener.h"
#include "net/session/NetworkTemplates.h"
#include "net/session/NetworkTransform.h"
#include "net/support/RoomTest.h"
#include "net/voice/ToneMicrophone.h"
#include "net/voice/VoiceTrigger.h"

#include <list>

namespace drennholt {
namespace {

// A strength between these two passes neither as heard nor as unheard, so a faint leak fails a
// test for silence.
constexpr float kHeard = 0.1f;
constexpr float kUnheard = 0.003f;

/// Speaks and hears by proximity. Its tracker stands well apart, so that a test can tell which is used.
const Template kCharacter{"Character", [](SceneObject& self) {
                              self.Add<NetworkObject>(Ownership::Personal);
                              self.Add<NetworkTransform>();
                              self.AddChild("Tracker", {-20, 0, 0}).Add<VoicePlayer>();
                              self.Add<VoiceBroadcastTrigger>(VoiceChannel::Proximity);
                              self.Add<VoiceReceiptTrigger>(VoiceChannel::Proximity);
                          }};

/// Somebody who hums one note without end.
struct Player {
    Player(TestPeer& peer, float hertz, Vec3 position)
        : peer(peer), ears(peer), microphone(std::make_shared<ToneMicrophone>(hertz)) {
        // Makes this peer the current device for the rest of the constructor.
        const Device::Scope scope(peer);
        peer.Provide<Microphone>(microphone);
        id = peer.runner->LocalPlayer();
        chat = peer.runner->Object().AddChild("Voice").Add<VoiceChat>();
        chat->microphonePermitted = true;

        const Ref<NetworkObject> character = peer.runner->Spawn(kCharacter, position, kNoRotation, id);
        // Other devices find this character by its player's id through PlayerObject, as some tests
        // do.
        peer.runner->SetPlayerObject(*character);
        body = character->Object();
        // Added here and not in the template, so that a player's copies on other devices bring no
        // listener with them.
        body->Add<AudioListener>();
    }

    void MoveTo(Vec3 position) {
        peer.Do([&] { body->Get<NetworkTransform>()->Teleport(position); });
    }

    // The trigger gets an object of its own in this peer's world. It is no part of the networked
    // character, so the other devices get no copy of it.
    template <class Trigger>
    Trigger& Open(VoiceChannel channel) {
        return *peer.Do([&] { return &World().Create("Trigger").Add<Trigger>(channel); });
    }

    TestPeer& peer;
    Recorder ears;
    std::shared_ptr<ToneMicrophone> microphone;
    PlayerId id;
    Ref<VoiceChat> chat;
    Ref<SceneObject> body;
};

class VoiceChatTest : public RoomTest {
protected:
    /// The strength of a speaker's note in each ear.
    struct Heard {
        float left, right;

        float Louder() const { return std::max(left, right); }
    };

    VoiceChatTest() : RoomTest({.delay = 0.03}) {}

    void Equip(TestPeer& peer) override { peer.Get<NetworkTemplates>().Add(kCharacter); }

    Player& Enter(Vec3 position = {}) { return Seat(Join(), position); }

    Player& Seat(TestPeer& peer, Vec3 position = {}) {
        // The notes are given out in order of arrival, 300 to the first player and 520 to the
        // second. There are four, so a test can seat no more than four players.
        constexpr float kNotes[] = {300, 520, 740, 1060};
        return players.emplace_back(peer, kNotes[players.size()], position);
    }

    // Lets changes settle, throws away what was recorded until then, and measures the next 0.6
    // seconds. Only the speaker's microphone is consulted, for its note, so this works even after
    // the speaker has quit.
    Heard Listen(Player& listener, const Player& speaker, double settling = 0.6) {
        Run(settling);
        listener.ears.Take();
        Run(0.6);
        const StereoSamples heard = listener.ears.Take();
        const float note = speaker.microphone->hertz;
        return {StrengthAt(note, heard.left), StrengthAt(note, heard.right)};
    }

    // A list, because tests keep references to earlier players while further ones are added, and a
    // vector would move them.
    std::list<Player> players;
};

TEST_F(VoiceChatTest, AToneIsHeardOnAnotherDeviceFainterWithDistanceAndNotWhenMuted) {
    Player& ada = Enter({0, 0, 2});
    Player& ben = Enter();
    const float near = Listen(ben, ada).Louder();
    EXPECT_GT(near, kHeard);
    // Nobody may hear their own voice come back, though their own chat does show them as speaking.
    EXPECT_LT(Listen(ada, ada).Louder(), kUnheard);
    EXPECT_TRUE(ada.chat->IsSpeaking(ada.id));
    EXPECT_TRUE(ben.chat->IsSpeaking(ada.id));
    EXPECT_NE(ada.chat->LocalPlayerName(), ben.chat->LocalPlayerName());

    ada.MoveTo({0, 0, 10});
    // Five times as far away, the note must keep between 24% and 30% of its strength.
    EXPECT_NEAR(Listen(ben, ada).Louder(), 0.27f * near, 0.03f * near);
    ada.MoveTo({0, 0, 30});
    EXPECT_LT(Listen(ben, ada).Louder(), kUnheard);
    ada.MoveTo({0, 0, 2});

    ada.chat->muted = true;
    EXPECT_LT(Listen(ben, ada).Louder(), kUnheard);
    EXPECT_FALSE(ben.chat->IsSpeaking(ada.id));
    EXPECT_GT(Listen(ada, ben).Louder(), kHeard);

    ada.chat->muted = false;
    // Muting stops only what Ada sends and deafening only what she hears, so each is checked in
    // both directions.
    ada.chat->deafened = true;
    EXPECT_LT(Listen(ada, ben).Louder(), kUnheard);
    EXPECT_GT(Listen(ben, ada).Louder(), kHeard);
}

TEST_F(VoiceChatTest, SpeechComesThroughATerribleLineWithoutFallingSilent) {
    Player& ben = Enter();
    conditions = kTerribleLine;
    Player& ada = Enter({0, 0, 2});
    // Peak cannot tell notes apart as StrengthAt does, so Ben must add no sound of his own.
    ben.microphone->amplitude = 0;
    ASSERT_TRUE(RunUntil([&] { return ben.chat->IsSpeaking(ada.id); }));
    EXPECT_GT(Listen(ben, ada, 2).Louder(), kHeard);

    Run(10);
    const Samples heard = ben.ears.Take().left;
    // Listen has just emptied the recorder, so heard holds the ten seconds since. The last tenth
    // is left out in case the recording ends slightly early: the final round covers 9.8 to 9.9
    // seconds.
    for (int tenth = 0; tenth < 99; ++tenth)
        EXPECT_GT(Peak(Between(heard, tenth / 10.0, (tenth + 1) / 10.0)), kHeard / 5) << tenth;
}

TEST_F(VoiceChatTest, APlainChannelCarriesAnyDistanceWhileBothEndsAreOpen) {
    // At 100 apart the proximity triggers of the two characters carry nothing, so whatever is
    // heard comes through the plain channel.
    Player& ada = Enter({100, 0, 0});
    Player& ben = Enter();
    auto& talking = ada.Open<VoiceBroadcastTrigger>(VoiceChannel::Walkie);
    ben.Open<VoiceReceiptTrigger>(VoiceChannel::Room);
    Run(0.5);
    // What is open on a copy of Ada's character is none of Ben's.
    ben.peer.Do([&] {
        ben.peer.runner->PlayerObject(ada.id)->Object().Add<VoiceReceiptTrigger>(VoiceChannel::Walkie);
    });
    EXPECT_LT(Listen(ben, ada).Louder(), kUnheard);

    ben.Open<VoiceReceiptTrigger>(VoiceChannel::Walkie);
    const Heard heard = Listen(ben, ada);
    EXPECT_GT(heard.left, kHeard);
    // A plain channel has no direction, so both ears get the same.
    EXPECT_NEAR(heard.left, heard.right, kUnheard);

    ada.peer.Do([&] { talking.SetEnabled(false); });
    EXPECT_LT(Listen(ben, ada).Louder(), kUnheard);
}

TEST_F(VoiceChatTest, ALateJoinerWithoutAMicrophoneHearsAndPlacesEveryone) {
    Player& ada = Enter({-2, 0, 0});
    Player& ben = Enter({2, 0, 0});
    Run(5);
    Player& cy = Enter();
    cy.microphone->works = false;

    // One ear must have more than three times the strength of the other plus a margin, which makes
    // silence in both a "?". With 0.09 on the left and 0.02 on the right, 0.09 is above 0.063 and
    // the answer is "left".
    const auto side = [&](const Player& speaker) {
        const Heard heard = Listen(cy, speaker);
        return heard.left > 3 * heard.right + kUnheard   ? "left"
               : heard.right > 3 * heard.left + kUnheard ? "right"
                                                         : "?";
    };
    EXPECT_STREQ(side(ada), "left");
    EXPECT_STREQ(side(ben), "right");
    // Failed attempts count too, so this shows that a microphone that would not open is not tried
    // over and over.
    EXPECT_EQ(cy.microphone->timesOpened, 1);

    // A tracker speaks for its own player only, in place of their player object.
    auto& tracker = *cy.peer.runner->PlayerObject(ben.id)->Object().GetInChildren<VoicePlayer>();
    cy.chat->Track(tracker);
    // Ben stands at 2 and his tracker 20 to the left of him, at -18, which brings his voice over
    // to Cy's other side.
    EXPECT_STREQ(side(ben), "left");
    EXPECT_GT(Listen(cy, ada).left, kHeard);
    cy.chat->StopTracking(tracker);
    EXPECT_STREQ(side(ben), "right");

    // One playback for each of the two others, and Ada's must go when she leaves.
    EXPECT_THAT(cy.peer.scene.FindAllTagged(VoiceChat::kPlaybackTag), testing::SizeIs(2));
    Quit(ada.peer);
    EXPECT_FALSE(ada.microphone->isOpen);
    EXPECT_LT(Listen(cy, ada).Louder(), kUnheard);
    EXPECT_THAT(cy.peer.scene.FindAllTagged(VoiceChat::kPlaybackTag), testing::SizeIs(1));
}

TEST_F(VoiceChatTest, TheMicrophoneIsOpenOnlyWhileItCouldBeHeard) {
    Player& ada = Enter();
    // In each of these, met means that the microphone may be open, which is why muting and pausing
    // are negated.
    const std::function<void(bool)> conditionsToRecord[] = {
        [&](bool met) { ada.chat->microphonePermitted = met; },
        [&](bool met) { ada.chat->muted = !met; },
        [&](bool met) { ada.body->Get<VoiceBroadcastTrigger>()->SetEnabled(met); },
        [&](bool met) { ada.chat->SetEnabled(met); },
        [&](bool met) { ada.peer.SetPaused(!met); },
    };
    for (const auto& condition : conditionsToRecord) {
        // Ends with true, so that all conditions are met again when the next one is tried.
        for (const bool met : {false, true}) {
            ada.peer.Do([&] { condition(met); });
            RunFrames();
            EXPECT_EQ(ada.microphone->isOpen, met) << &condition - conditionsToRecord;
        }
    }

    // In a single-player game nobody could hear, so the microphone must not be opened even once.
    TestPeer& alone = AddPeer();
    ASSERT_EQ(Await(alone.Do([&] { return alone.runner->StartSinglePlayer("Alone"); })), ShutdownReason::Ok);
    const Player& ben = Seat(alone);
    Run(1);
    EXPECT_EQ(ben.microphone->timesOpened, 0);
}

TEST_F(VoiceChatTest, OnePlayersGarbageCostsTheOthersNothing) {
    Player& ada = Enter({0, 0, 2});
    Player& ben = Enter();
    TestPeer& vandal = Join();
    // The vandal has no Player and sends up to 300 random bytes at every input stage. The fixed
    // seed makes each run send the same.
    vandal.On(Stage::Input).Connect(this, [&vandal, random = Random(3)]() mutable {
        Bytes garbage(random.Range(0, 300));
        std::ranges::generate(garbage, [&] { return random.Next(); });
        vandal.runner->SendVoice(garbage);
    });
    EXPECT_GT(Listen(ben, ada).Louder(), kHeard);
    EXPECT_FALSE(ben.chat->IsSpeaking(vandal.runner->LocalPlayer()));
}

} // namespace
} // namespace drennholt
