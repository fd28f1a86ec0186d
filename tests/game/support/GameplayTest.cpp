#include "game/support/GameplayTest.h"

#include "content/Scenes.h"
#include "content/Services.h"
#include "engine/ui/Label.h"
#include "game/player/PlayerManager.h"
#include "game/player/Tags.h"
#include "game/profile/ProfileKeys.h"
#include "net/voice/VoiceChat.h"
#include "platform/preferences/Preferences.h"

namespace drennholt {

void Player::Press(Key key) const {
    Hold(key);
    Release(key);
}

void Player::Turn(float right, float up) const {
    const Vec2 counts = Vec2(right, -up) / (character->look.Sensitivity() * Input::kLookPerCount);
    peer.Get<Input>().Feed(MouseEvent{{}, counts});
}

void Player::LookAt(Vec3 point) const {
    // From the body's axis, about which the eyes swing.
    const Vec3 axis = Horizontal(Feet()) + kUp * Eyes().y;
    const Vec3 eyes = axis + Normalized(Horizontal(point - axis)) * Distance(axis, Eyes());
    const Vec3 now = EulerAngles(character->playerCamera->Object().Rotation());
    const Vec3 wanted = EulerAngles(LookRotation(point - eyes));
    Turn(DeltaAngle(now.y, wanted.y), now.x - wanted.x);
}

Ref<FirstPersonController> Player::Sees(const Player& other) const {
    return peer.Find<FirstPersonController>(other.character->NetObject()->Id());
}

Player GameplayTest::PlayAlone(const std::function<void()>& prepare) {
    preparation = prepare;
    TestPeer& peer = AddPeer();
    Await(peer.Do([&] { return peer.runner->StartSinglePlayer("Alone"); }));
    return Enter(peer);
}

Player GameplayTest::JoinGame(const std::function<void()>& prepare) {
    preparation = prepare;
    TestPeer& peer = Join();
    peer.Do([&] { peer.runner->Object().AddChild("VoiceChat").Add<VoiceChat>(); });
    return Enter(peer);
}

void GameplayTest::Place(const Player& player, Vec3 feet, float yaw) {
    player.Do([&] { player.character->TeleportPlayer(feet, Euler(0, yaw, 0)); });
    ASSERT_TRUE(RunUntil([&] { return !player.character->isTeleporting; }));
    RunFrames(2);
}

void GameplayTest::Use(const Player& player, Vec3 feet, Vec3 thing, double settle) {
    Place(player, feet);
    player.Do([&] { player.LookAt(thing); });
    Run(0.5);
    player.Press(Key::E);
    Run(settle);
}

bool GameplayTest::Shown(const Player& player, const Ref<SceneObject>& object) {
    return player.Do([&] { return object && object->IsActive(); });
}

std::string GameplayTest::Prompt(const Player& player) {
    return player.Do([] {
        const Label* label = FindTagged<Label>(kTextScreenTag);
        return label ? label->Text() : std::string();
    });
}

void GameplayTest::Equip(TestPeer& peer) {
    AddScenes(peer.scenes);
    // Old hands: a test that wants the first run's lessons clears this in its preparation.
    Prefs().SetInt(kTutorialPrefKey, 1);
    if (const auto prepare = std::exchange(preparation, {}))
        prepare();
    WireServices(peer.scene);
}

Player GameplayTest::Enter(TestPeer& peer) {
    if (peer.runner->IsMasterClient())
        peer.Do([&] { peer.runner->LoadScene(kGameplaySceneIndex); });

    const auto hasEveryone = [](const std::unique_ptr<TestPeer>& each) {
        return !each->runner ||
               each->scene.FindAll<FirstPersonController>().size() == each->runner->Players().size();
    };
    Ref<FirstPersonController> character;
    EXPECT_TRUE(RunUntil([&] {
        character = peer.Do(LocalCharacter);
        return character && character->networkedIsGrounded && std::ranges::all_of(peers, hasEveryone);
    }));
    return {peer, character};
}

} // namespace drennholt
