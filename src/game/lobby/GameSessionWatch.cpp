/*
 * Carries a started game past the menu: it writes the session's state after the load, and turns a
 * lost connection into a return to the menu. OnDisconnected leaves a flag in LostGameNotice before
 * it loads the scene, and LostGameToast picks it up there.
 */
#include "game/lobby/GameSessionWatch.h"

#include "engine/scene/SceneLoader.h"
#include "game/widgets/MenuNotificationSystem.h"
#include "platform/preferences/Preferences.h"

namespace drennholt {

namespace {

constexpr std::string_view kMenuScene = "Menu";

} // namespace

GameSessionWatch& GameSessionWatch::On(NetworkRunner& runner) {
    if (GameSessionWatch* watch = runner.Object().Get<GameSessionWatch>())
        return *watch;
    return runner.Object().Add<GameSessionWatch>();
}

void GameSessionWatch::OnCreate() {
    if (auto* runner = Object().Get<NetworkRunner>())
        runner->disconnected.Connect(this, [this](ShutdownReason) { OnDisconnected(); });
}

void GameSessionWatch::OnDestroy() {
    if (auto* runner = Object().Get<NetworkRunner>())
        runner->RemoveReceiver(this);
}

void GameSessionWatch::MarkStartedWhenLoaded(Operation<bool> load) {
    StartRoutine(WriteStarted(std::move(load)));
}

Routine GameSessionWatch::WriteStarted(Operation<bool> load) {
    if (!co_await load)
        co_return;
    auto* runner = Object().Get<NetworkRunner>();
    // Asked after the load, since the room or the master client may have changed during the wait.
    if (runner && runner->IsInRoom() && runner->IsMasterClient())
        runner->SetSessionProperty("GameStartState", "Started");
}

void GameSessionWatch::OnDisconnected() {
    // In the menu there is no game to leave, and loading the scene again would reset it.
    if (Scenes().ActiveName() == kMenuScene)
        return;
    // Whatever the round paid is in the profile already; it only has to reach the disk.
    Prefs().Save();
    Service<LostGameNotice>().pending = true;
    Scenes().Load(kMenuScene);
}

void LostGameToast::OnStart() {
    // Reads and clears the flag in one step, so a later start of the menu does not repeat the
    // toast.
    if (!std::exchange(Service<LostGameNotice>().pending, false))
        return;
    if (MenuNotificationSystem* toast = MenuNotificationSystem::Instance())
        toast->ConnectionFailed();
}

} // namespace drennholt
