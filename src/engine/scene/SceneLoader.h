#pragma once

#include "engine/core/Signal.h"
#include "engine/scene/Routine.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace drennholt {

class Scene;

struct SceneDefinition {
    std::string name;
    std::function<void(Scene&)> wire;
};

/// A scene on its way in. Copies share it, and awaiting one waits until it is done.
class SceneLoad {
public:
    /// 0.9 once only the activation is left, and 1 when done.
    float Progress() const { return state->progress; }
    bool IsDone() const { return state->progress == 1; }
    /// There is no such scene, or its wiring threw; the error has been logged.
    bool Failed() const { return state->failed; }
    /// While this is false the old scene stays, and later loads wait their turn.
    void AllowActivation(bool allowed) const { state->activationAllowed = allowed; }

    Wait operator co_await() const {
        return Until([load = *this] { return load.IsDone(); });
    }

private:
    friend class SceneLoader;

    struct State {
        int buildIndex = -1;
        float progress = 0;
        bool activationAllowed = true;
        bool failed = false;
    };

    std::shared_ptr<State> state = std::make_shared<State>();
};

/// Replaces the scene, at the start of a frame and never inside a callback.
class SceneLoader {
public:
    /// Returns the scene's build index: they count from 0 in the order added.
    int Add(SceneDefinition definition);
    int Count() const { return static_cast<int>(definitions.size()); }

    SceneLoad Load(std::string_view name);
    SceneLoad Load(int buildIndex);
    bool IsBusy() const { return !pending.empty(); }

    /// Empty and -1 before the first load. They change just before the new scene is wired.
    const std::string& ActiveName() const { return activeName; }
    int ActiveIndex() const { return activeIndex; }

    /// With the name of the scene whose objects have just been destroyed.
    Signal<const std::string&> unloaded;
    /// With the new scene's name, after its `OnCreate` and `OnEnable` and before its `OnStart`.
    Signal<const std::string&> loaded;

private:
    friend class Device;

    void Advance(Scene& scene);
    static SceneLoad Refuse(std::string_view what);

    std::vector<SceneDefinition> definitions;
    std::deque<SceneLoad> pending;
    std::string activeName;
    int activeIndex = -1;
};

} // namespace drennholt
