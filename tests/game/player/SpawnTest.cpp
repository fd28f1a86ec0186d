/*
 * Runs the game on simulated devices and checks what comes with a player's character: its signals,
 * skin, name, voice and dances. The first test walks through the menu by itself; the others get
 * ready players from the fixture, alone or in a shared game. A player pairs a peer, the device it
 * runs on, with its character there, and Sees gives one player's copy of another. Where a test
 * reads World() or Service directly, a Device::Scope selects the peer first, so the scope must
 * outlive those reads.
 */
#include "content/Scenes.h"
#include "engine/core/DataNode.h"
#include "engine/ui/Button.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerEvents.h"
#include "game/player/PlayerManager.h"
#include "game/player/PlayerSpawner.h"
#include "game/player/voice/FusionPlayerTracking.h"
#include "game/player/voice/MultiplayerAudioController.h"
#include "game/profile/PlayerNameValidator.h"
#include "game/profile/ProfileKeys.h"
#include "game/support/GameplayTest.h"
#include "net/session/NetworkTemplates.h"
#include "net/voice/VoiceTrigger.h"
#include "platform/preferences/Preferences.h"
#include "support/Gestures.h"

namespace drennholt {

namespace {

using SpawnTest = GameplayTest;

// Uses plain TEST because it builds its own device and goes through the real menu instead of
// taking a player from the fixture.
TEST(Start, TheMenusShiftOpensWithThePlayerAloneInTheLab) {
    TestDevice device;
    const Device::Scope scope(device);
    PlayerNameValidator::SaveValidName("Ingrid");
    std::string heard;
    PlayerEvents& events = Service<PlayerEvents>();
    // The handlers are connected before a scene loads, so no signal is missed. Each adds its word
    // to one string, so the comparison below checks order and count together: a second "spawned"
    // would fail it as surely as a missing one.
    events.spawnedAlone.Connect(&device, [&](FirstPersonController&) { heard += "alone "; });
    events.spawned.Connect(&device, [&](FirstPersonController&) { heard += "spawned "; });
    events.settledIn.Connect(&device, [&] { heard += "settled "; });
    AddScenes(Scenes());
    Scenes().Load(0);
    // ASSERT ends the test here if the menu does not open within 15 seconds, since the click below
    // would have no button to hit.
    ASSERT_TRUE(device.RunUntil([] { return Scenes().ActiveName() == "Menu"; }, 15));
    device.Run(0.5);
    for (const Button* button : World().FindAll<Button>())
        if (button->Object().name == "SinglePlayer")
            Click(device, *button);
    device.Run(2.5);

    ASSERT_TRUE(LocalCharacter());
    EXPECT_TRUE(LocalCharacter()->playerInLab);
    EXPECT_EQ(heard, "alone spawned settled ");
    EXPECT_TRUE(Controls().IsPointerCaptured());
    // Inactive objects are searched too, so a trigger that is merely switched off would still fail
    // this.
    EXPECT_THAT(World().FindAll<VoiceTrigger>(Inactive::Include), testing::IsEmpty());
    EXPECT_FALSE(MultiplayerAudioController::instance()->microphoneImage->Object().IsActive());
    EXPECT_THAT(ClippedTexts(), testing::IsEmpty());
}

TEST_F(SpawnTest, ThePlayerWearsTheEquippedSkinOrTheMainOne) {
    // Pairs of stored skin and skin worn. " nurse " shows that the code is trimmed and
    // upper-cased; an empty code and "WITHDRAWN" both fall back to MAIN.
    std::vector<std::pair<std::string, std::string>> cases{
        {" nurse ", "NURSE"}, {"", "MAIN"}, {"WITHDRAWN", "MAIN"}};
    // The catalogue's own codes join the cases, each expected to be worn as it stands, so a skin
    // added to the data file is tested without a change here.
    for (const DataNode& skin : DataNode::Load("data/skins.yaml").Items())
        cases.emplace_back(skin.Get<std::string>("code"), skin.Get<std::string>("code"));
    for (const auto& [equipped, worn] : cases) {
        const Player player = PlayAlone([&] { Prefs().SetString(kCurrentSkinPrefKey, equipped); });
        EXPECT_EQ(player.character->Object().name, "Player " + worn);
        Quit(player.peer);
    }
}

// The host saves a name and the guest does not, so the guest's copy of the host reads "Ingrid"
// while the host's copy of the guest reads "Player". The head is active on the copy others see and
// inactive on the owner's own character.
TEST_F(SpawnTest, OthersSeeAPlayersHeadAndNameUntilTheyLeave) {
    const Player host = JoinGame([] { PlayerNameValidator::SaveValidName("Ingrid"); });
    const Player guest = JoinGame();
    const auto copy = guest.Sees(host);
    EXPECT_EQ(copy->playerNameText->Text(), "Ingrid");
    EXPECT_EQ(host.Sees(guest)->playerNameText->Text(), "Player");
    EXPECT_TRUE(copy->Object().FindChild("Head")->IsActive());
    EXPECT_FALSE(host.character->Object().FindChild("Head")->IsActive());

    Quit(host.peer);
    // Half a second lets the departure reach the guest, whose list must then hold its own
    // character alone.
    Run(0.5);
    EXPECT_THAT(guest.Do(PlayerManager::instance)->AllPlayers(), testing::ElementsAre(guest.character));
}

// Spawns two more spawners. The first finds the player already with a character and must leave the
// count at 1. The second finds a lobby identity registered as the player object and must replace
// it with a character.
TEST_F(SpawnTest, TheCharacterTakesThePlaceOfALobbyIdentity) {
    const Player player = PlayAlone();
    const Device::Scope scope(player.peer);
    NetworkRunner& runner = *player.peer.runner;
    NetworkTemplates& templates = Service<NetworkTemplates>();
    // Stands in for a player between lobby and game: it has PlayerData but no
    // FirstPersonController.
    const Template& lobbyIdentity = templates.Add({"Identity", [](SceneObject& object) {
                                                       object.Add<NetworkObject>(Ownership::Personal);
                                                       object.Add<PlayerData>();
                                                   }});
    const Template& spawner = templates.Add({"Spawner", [](SceneObject& object) {
                                                 object.Add<NetworkObject>();
                                                 // The right side of an assignment is evaluated
                                                 // first, so Find runs before Add and cannot return
                                                 // the spawner being built, whose prefabs are not set
                                                 // yet.
                                                 object.Add<PlayerSpawner>().playerPrefabs =
                                                     World().Find<PlayerSpawner>()->playerPrefabs;
                                             }});
    runner.Spawn(spawner);
    EXPECT_EQ(World().FindAll<FirstPersonController>().size(), 1);

    const Ref<NetworkObject> identity = runner.Spawn(lobbyIdentity);
    runner.SetPlayerObject(*identity);
    runner.Spawn(spawner);
    // The reference turns false because the spawner destroyed the identity; the next line checks
    // that a character became the player object.
    EXPECT_FALSE(identity);
    EXPECT_TRUE(runner.LocalPlayerObject()->Object().Get<FirstPersonController>());
}

TEST_F(SpawnTest, VoicesAreTrackedMutedByKeyAndEchoInALevel) {
    const Player host = JoinGame();
    const Player guest = JoinGame();
    const Device::Scope scope(host.peer);
    Run(0.5);
    EXPECT_TRUE(host.Sees(guest)->Object().Get<FusionPlayerTracking>()->IsTracking());

    const VoiceChat& voice = *World().Find<VoiceChat>();
    const MultiplayerAudioController& audio = *MultiplayerAudioController::instance();
    PressKey(host.peer, Key::M);
    // Muting and deafening are separate flags. M sets muted alone, L then sets deafened, and a
    // second M clears muted while deafened stays.
    EXPECT_TRUE(voice.muted && !voice.deafened);
    EXPECT_EQ(audio.microphoneImage->sprite, audio.microphoneMute);
    PressKey(host.peer, Key::L);
    PressKey(host.peer, Key::M);
    EXPECT_TRUE(!voice.muted && voice.deafened);

    // Runs true before false, so the echo is seen both to start and to stop, on the voice playback
    // as well as on the other player's footsteps.
    for (const bool echo : {true, false}) {
        audio.StartEchoEffect(echo);
        EXPECT_EQ(World().FindTagged(VoiceChat::kPlaybackTag)->Get<AudioSource>()->group->echo > 0, echo);
        EXPECT_EQ(host.Sees(guest)->footsteps.source->group->echo > 0, echo);
    }
}

TEST_F(SpawnTest, ADanceIsPickedFromThePanelSeenByOthersAndEndedByWalking) {
    const Player dancer = JoinGame();
    const Player audience = JoinGame();
    const Device::Scope scope(dancer.peer);
    // Reads the dance from the audience's copy, after 0.6 seconds for the change to get there, so
    // a dance that starts just on the dancer's side does not count.
    const auto dance = [&] {
        Run(0.6);
        return audience.Sees(dancer)->anim->GetInteger("Dance");
    };
    // With the panel closed X picks nothing. T opens the panel and frees the pointer; X then picks
    // dance 2 and captures the pointer again, and walking with W sets the dance back to 0.
    dancer.Press(Key::X);
    EXPECT_EQ(dance(), 0);
    dancer.Press(Key::T);
    Run(0.6);
    EXPECT_FALSE(Controls().IsPointerCaptured());
    EXPECT_THAT(ClippedTexts(), testing::IsEmpty());
    dancer.Press(Key::X);
    EXPECT_EQ(dance(), 2);
    EXPECT_TRUE(Controls().IsPointerCaptured());
    dancer.Hold(Key::W);
    EXPECT_EQ(dance(), 0);
}

} // namespace

} // namespace drennholt
