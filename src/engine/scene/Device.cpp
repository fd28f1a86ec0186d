/*
 * Steps one copy of the game through its frames and owns its services. `Step` advances the clock,
 * then alternates service stages with component calls in a fixed order, so later work sees the
 * results of earlier work. Entry points make the device current through a `Scope`, which is how
 * `Device::Current` finds it on this thread. `Shutdown` ends the scene before the services, since
 * components may still use them.
 */
#include "engine/scene/Device.h"

#include "engine/core/EnumNames.h"
#include "engine/scene/LogException.h"

#include <stdexcept>

namespace drennholt {

namespace {

thread_local Device* currentDevice = nullptr;

std::optional<FolderLock> Lock(const Path& folder) {
    if (folder.empty())
        return std::nullopt;
    return std::optional<FolderLock>(std::in_place, folder);
}

template <class... Args>
void RaiseGuarded(std::string_view occasion, const Signal<Args...>& signal, Args... args) {
    // One service's fault must not cost the next its turn: the next may be the one that saves.
    signal.RaiseEach([occasion] { LogException(occasion); }, args...);
}

} // namespace

// Members are built in the order of their declaration: the folder is locked before the log opens
// its file there.
Device::Device(const DeviceSettings& settings)
    : profileFolder(settings.profileFolder), profileLock(Lock(profileFolder)),
      log({.terminalLevel = settings.terminalLevel,
           .file = profileFolder.empty() ? Path() : profileFolder / "drennholt.log"}),
      clock(settings.utcNow), random(settings.seed) {}

Device::~Device() {
    Shutdown();
}

Device& Device::Current() {
    if (!currentDevice)
        throw std::logic_error("No device is current: use Device::Do or a Device::Scope.");
    return *currentDevice;
}

// Remembers the device that was current, so scopes can nest, and one device can be stepped from
// within another's scope.
Device::Scope::Scope(Device& device)
    : previous(std::exchange(currentDevice, &device)), logScope(device.log) {}
Device::Scope::~Scope() {
    currentDevice = previous;
}

void Device::Step(double realSeconds) {
    const Scope scope(*this);
    clock.BeginFrame(realSeconds);
    scenes.Advance(scene);

    Run(Stage::Input);
    Run(Stage::Interface);
    Run(Stage::NetworkReceive);
    scene.StartComponents();

    // Runs no, one or several times: with nothing left over, a 0.05 s frame at scale 1 takes three
    // steps. The call that returns false also ends the fixed step, so `Delta` gives the frame's
    // length again below.
    while (clock.NextFixedStep()) {
        Run(Stage::BeforeTick);
        scene.CallComponents(Component::kTick, &Component::OnTick);
        scene.CallComponents(Component::kPhysicsStep, &Component::OnPhysicsStep);
        Run(Stage::Physics);
        scene.ResumeRoutines(clock, true);
    }

    Run(Stage::Changes);
    scene.CallComponents(Component::kFrame, &Component::OnFrame);
    scene.ResumeRoutines(clock, false);
    Run(Stage::Tweens);
    Run(Stage::Navigation);
    Run(Stage::Animation);
    scene.CallComponents(Component::kLateFrame, &Component::OnLateFrame);
    // Late-frame calls can still meet objects destroyed earlier in the frame; the stages after
    // this cannot.
    scene.FreeDestroyed();

    Run(Stage::NetworkSend);
    Run(Stage::Present);
}

void Device::Run(Stage stage) {
    RaiseGuarded(EnumName(stage), On(stage));
}

void Device::AddService(const void* key, std::shared_ptr<void> instance) {
    // The map holds a plain pointer for lookup by type, and the vector holds the ownership and the
    // order.
    if (!servicesByType.emplace(key, instance.get()).second)
        throw std::logic_error("A service was provided after the device had one of its kind.");
    services.push_back({key, std::move(instance)});
}

void Device::SetPaused(bool value) {
    // Being told the same state again calls nobody.
    if (std::exchange(isPaused, value) == value)
        return;
    const Scope scope(*this);
    scene.CallLiveComponents([value](Component& component) { component.OnPause(value); });
    RaiseGuarded("Pausing", pauseChanged, value);
}

void Device::SetFocused(bool value) {
    if (std::exchange(isFocused, value) == value)
        return;
    const Scope scope(*this);
    scene.CallLiveComponents([value](Component& component) { component.OnFocus(value); });
    RaiseGuarded("Changing focus", focusChanged, value);
}

void Device::Shutdown() {
    // Set before anything runs, so a call from `OnQuit`, or the destructor's later one, returns at
    // once.
    if (std::exchange(shutDown, true))
        return;
    const Scope scope(*this);
    scene.CallLiveComponents([](Component& component) { component.OnQuit(); });
    scene.DestroyAll();
    scene.FreeDestroyed();
    RaiseGuarded("Quitting", quitting);

    // Services go one at a time, newest first. `last` releases its service at the end of each
    // pass, when the map has already forgotten it, so its destructor can still find the older ones
    // but not itself.
    while (!services.empty()) {
        const OwnedService last = std::move(services.back());
        services.pop_back();
        servicesByType.erase(last.key);
    }
}

} // namespace drennholt
