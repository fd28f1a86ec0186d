#include "content/Scenes.h"
#include "game/player/FirstPersonController.h"
#include "game/player/PlayerManager.h"
#include "game/profile/PlayerNameValidator.h"
#include "game/profile/ProfileKeys.h"
#include "net/session/NetworkRunner.h"
#include "net/transport/MemoryNetwork.h"
#include "net/voice/VoiceChat.h"
#include "platform/preferences/Preferences.h"
#include "playtest/Staging.h"
#include "playtest/Tour.h"

namespace drennholt {

namespace {

constexpr const char* kRoomName = "Tour";
constexpr double kJoinSeconds = 1;
constexpr float kFatalDamage = 1000;

/// The current device in a room with one colleague, whose device is stepped along with it.
class Shift : public Referable {
public:
    static Shift& Begin() {
        Shift& shift = Service<Shift>();
        shift.Enter("Ingrid", "MAIN").CreateRoom({.name = kRoomName});
        RunFor(kJoinSeconds);
        NetworkRunner::instance()->LoadScene(kGameplaySceneIndex);
        shift.colleague.Do([&] { shift.Enter("Bartholomew", "NURSE").JoinRoom(kRoomName); });
        RunFor(kJoinSeconds);
        return shift;
    }

    Shift() {
        Device::Current().On(Stage::Present).Connect(this, [this] {
            network.Step(Clock::kFixedStep);
            colleague.Step(Clock::kFixedStep);
        });
    }

    template <class Action>
    void AsColleague(Action action) {
        colleague.Do([&] { action(*LocalCharacter()); });
    }

private:
    NetworkRunner& Enter(std::string_view name, std::string_view skin) {
        Device::Current().Provide<RelayAccess>(network.AddLine());
        AddScenes(Scenes());
        PlayerNameValidator::SaveValidName(name);
        Prefs().SetString(kCurrentSkinPrefKey, skin);
        NetworkRunner& runner = NetworkRunner::Create();
        runner.Object().AddChild("VoiceChat").Add<VoiceChat>();
        return runner;
    }

    MemoryNetwork network;
    Device colleague{{.seed = 2, .terminalLevel = LogLevel::Warning}};
};

void Hold(Key key) {
    Controls().Feed(KeyEvent{key, true});
}

void LookDown(float degrees) {
    Controls().Feed(
        MouseEvent{{}, {0, degrees / (LocalCharacter()->look.Sensitivity() * Input::kLookPerCount)}});
}

void UseTouch() {
    for (const PointerPhase phase : {PointerPhase::Down, PointerPhase::Up})
        Controls().Feed(PointerEvent{0, phase, Service<Display>().Size() / 2.0f});
}

/// The two stand face to face, with the portal behind the colleague.
TourStop OnShift(std::string_view name, double seconds, std::function<void(Shift&)> act) {
    const auto setUp = [act = std::move(act)] {
        Shift& shift = Shift::Begin();
        LocalCharacter()->TeleportPlayer({0, 0, -2.6f}, kNoRotation);
        shift.AsColleague([](FirstPersonController& colleague) {
            colleague.TeleportPlayer({0.7f, 0, 0.4f}, Euler(0, 195, 0));
        });
        RunFor(kJoinSeconds);
        act(shift);
    };
    return {fmt::format("player-{}", name), setUp, seconds};
}

void Kill(FirstPersonController& character) {
    character.statusManager->ApplyDamage(kFatalDamage);
}

} // namespace

std::vector<TourStop> PlayerStops() {
    return {
        OnShift("hud-keyboard", 1,
                [](Shift&) {
                    LocalCharacter()->statusManager->ApplyDamage(30);
                    LocalCharacter()->stamina.currentStamina = 50;
                }),
        OnShift("hud-touch", 0.5,
                [](Shift&) {
                    Hold(Key::M);
                    UseTouch();
                }),
        OnShift("hud-critical", 0.75, [](Shift&) { LocalCharacter()->statusManager->ApplyDamage(90); }),
        OnShift("dances", 1, [](Shift&) { Hold(Key::T); }),
        OnShift("colleague", 1,
                [](Shift& shift) {
                    LookDown(10);
                    shift.AsColleague([](FirstPersonController& colleague) { colleague.DancePlayer(1); });
                }),
        OnShift("colleague-fallen", 3,
                [](Shift& shift) {
                    LookDown(22);
                    shift.AsColleague(Kill);
                }),
        OnShift("looking-down", 0.6,
                [](Shift&) {
                    LookDown(65);
                    Hold(Key::W);
                }),
        OnShift("sprinting", 0.4,
                [](Shift&) {
                    LookDown(20);
                    Hold(Key::W);
                    Hold(Key::LeftShift);
                }),
        OnShift("crouching", 1,
                [](Shift&) {
                    LookDown(20);
                    Hold(Key::LeftControl);
                }),
        OnShift("dying", 2.5, [](Shift&) { Kill(*LocalCharacter()); }),
        OnShift("spectating", 5.5, [](Shift&) { Kill(*LocalCharacter()); }),
    };
}

} // namespace drennholt
