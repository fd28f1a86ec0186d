/*
 * Sets up a two-player session in one process and feeds input for the current device's player.
 * Begin() brings both devices into one room. From construction on, each Present stage of the first
 * device steps the network and then the colleague, so running one runs all.
 */
#include "playtest/Shift.h"

#include "content/Scenes.h"
#include "engine/render/Display.h"
#include "game/player/FirstPersonController.h"
#include "game/profile/PlayerNameValidator.h"
#include "game/profile/ProfileKeys.h"
#include "net/session/NetworkRunner.h"
#include "net/voice/VoiceChat.h"
#include "platform/preferences/Preferences.h"
#include "playtest/Staging.h"

namespace drennholt {

namespace {

constexpr const char* kRoomName = "Tour";

} // namespace

Shift& Shift::Begin() {
    Shift& shift = Service<Shift>();
    shift.Enter("Ingrid", "MAIN").CreateRoom({.name = kRoomName});
    // The room must exist before the colleague can join it by name, hence a run between the two.
    RunFor(kJoinSeconds);
    NetworkRunner::instance()->LoadScene(kGameplaySceneIndex);
    shift.colleague.Do([&] { shift.Enter("Bartholomew", "NURSE").JoinRoom(kRoomName); });
    RunFor(kJoinSeconds);
    return shift;
}

Shift::Shift() {
    Device::Current().On(Stage::Present).Connect(this, [this] {
        network.Step(Clock::kFixedStep);
        colleague.Step(Clock::kFixedStep);
    });
}

NetworkRunner& Shift::Enter(std::string_view name, std::string_view skin) {
    Device::Current().Provide<RelayAccess>(network.AddLine());
    AddScenes(Scenes());
    PlayerNameValidator::SaveValidName(name);
    Prefs().SetString(kCurrentSkinPrefKey, skin);
    NetworkRunner& runner = NetworkRunner::Create();
    runner.Object().AddChild("VoiceChat").Add<VoiceChat>();
    return runner;
}

void Hold(Key key) {
    Controls().Feed(KeyEvent{key, true});
}

// The game's own scaling is divided out: with a sensitivity of 2 and 0.05 degrees per count, 30
// degrees need 300 counts.
void LookDown(float degrees) {
    Controls().Feed(
        MouseEvent{{}, {0, degrees / (LocalCharacter()->look.Sensitivity() * Input::kLookPerCount)}});
}

void UseTouch() {
    for (const PointerPhase phase : {PointerPhase::Down, PointerPhase::Up})
        Controls().Feed(PointerEvent{0, phase, Service<Display>().Size() / 2.0f});
}

} // namespace drennholt
