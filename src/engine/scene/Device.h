#pragma once

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Clock.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"

#include <array>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace drennholt {

struct DeviceSettings {
    /// Made if it is missing. Empty for a device that keeps nothing.
    Path profileFolder;
    std::uint64_t seed = 1;
    UtcTicks utcNow = ToTicks({2026, 1, 5, 12});
    LogLevel terminalLevel = LogLevel::Info;
};

/// The places in a frame where a service does its work, in their order, with what lies between them.
enum class Stage {
    // A scene load takes effect.
    Input,
    /// Pointers and keys reach the widgets.
    Interface,
    NetworkReceive,
    // OnStart. Then, for each fixed step that is due:
    BeforeTick,
    //     OnTick, OnPhysicsStep
    Physics,
    //     routines that wait for a physics step
    /// Change callbacks of networked properties.
    Changes,
    // OnFrame, routines
    Tweens,
    Navigation,
    Animation,
    // OnLateFrame; what was destroyed is freed
    NetworkSend,
    /// The scene is final for this frame: layout and sound catch up with it. Drawing follows `Step`.
    Present,
};

/// One running copy of the game: its scene, services, clock, chance and log. Devices share nothing, so one
/// process can run several. Game code reaches the one being stepped through the functions below this class.
class Device {
public:
    /// Throws `FolderInUse` when another device, in any process, has the profile folder.
    explicit Device(const DeviceSettings& settings = {});
    Device(const Device&) = delete;
    /// Shuts down, if that has not been done.
    ~Device();

    /// Throws outside any `Scope`.
    static Device& Current();

    /// Makes a device the current one on this thread. Its own operations do that for themselves.
    class Scope {
    public:
        explicit Scope(Device& device);
        Scope(const Scope&) = delete;
        ~Scope();

    private:
        Device* previous;
        Log::Scope logScope;
    };

    /// Runs `action` on this device, from outside a frame, and returns its result.
    template <class Action>
    decltype(auto) Do(Action&& action) {
        const Scope scope(*this);
        return action();
    }

    /// Runs one frame that took `realSeconds`.
    void Step(double realSeconds);

    Signal<>& On(Stage stage) { return stages[static_cast<std::size_t>(stage)]; }

    /// The device's one `T`, default-constructed on first use. Services outlive the scene, and end in the
    /// reverse of the order in which their constructors finished.
    template <class T>
    T& Get() {
        if (T* service = Find<T>())
            return *service;
        const Scope scope(*this);
        return Provide<T>(std::make_shared<T>());
    }

    template <class T>
    T* Find() const {
        const auto found = servicesByType.find(&kTypeKey<T>);
        return found == servicesByType.end() ? nullptr : static_cast<T*>(found->second);
    }

    /// Hands in a service that needs arguments, or a stand-in derived from `T`. Throws if there is one
    /// already.
    template <class T>
    T& Provide(std::type_identity_t<std::shared_ptr<T>> service) {
        T& provided = *service;
        AddService(&kTypeKey<T>, std::move(service));
        return provided;
    }

    // What the operating system says of the app. Components hear it first and then the signals below, so
    // that a service can save what the components wrote.
    void SetPaused(bool value);
    void SetFocused(bool value);
    bool IsPaused() const { return isPaused; }
    bool IsFocused() const { return isFocused; }

    /// Asks whoever steps the device to stop doing so.
    void RequestQuit() { quitRequested = true; }
    bool QuitRequested() const { return quitRequested; }
    /// Runs `OnQuit`, destroys the scene, raises `quitting` and ends the services. Not from inside a frame.
    void Shutdown();
    /// From the start of `Shutdown` on: no frame will follow.
    bool IsShuttingDown() const { return shutDown; }

    const Path& ProfileFolder() const { return profileFolder; }

private:
    // Ahead of the log, which writes into the folder.
    Path profileFolder;
    std::optional<FolderLock> profileLock;

public:
    Log log;
    Clock clock;
    Random random;
    Scene scene;
    SceneLoader scenes;

    Signal<bool> pauseChanged;
    Signal<bool> focusChanged;
    Signal<> quitting;

private:
    template <class T>
    static inline char kTypeKey = 0;

    struct OwnedService {
        const void* key;
        std::shared_ptr<void> instance;
    };

    void AddService(const void* key, std::shared_ptr<void> instance);
    void Run(Stage stage);

    std::array<Signal<>, static_cast<std::size_t>(Stage::Present) + 1> stages;
    std::vector<OwnedService> services;
    std::unordered_map<const void*, void*> servicesByType;
    bool isPaused = false;
    bool isFocused = true;
    bool quitRequested = false;
    bool shutDown = false;
};

inline Clock& Time() {
    return Device::Current().clock;
}
inline Random& Rng() {
    return Device::Current().random;
}
inline Scene& World() {
    return Device::Current().scene;
}
inline SceneLoader& Scenes() {
    return Device::Current().scenes;
}

/// Also the home of anything that would otherwise be a static variable.
template <class T>
T& Service() {
    return Device::Current().Get<T>();
}

} // namespace drennholt
