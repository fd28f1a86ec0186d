#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/LogException.h"
#include "engine/scene/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace drennholt {

class SceneObject;

/// A behaviour on a scene object. Its constructor only sets fields: `Object()` is there from `OnCreate` on.
class Component : public Referable {
public:
    virtual ~Component() = default;

    SceneObject& Object() const { return *object; }

    bool IsEnabled() const { return enabled; }
    /// A disabled component gets no per-frame calls; its routines go on.
    void SetEnabled(bool value);
    /// Between `OnEnable` and `OnDisable`: enabled, and on an active object.
    bool IsLive() const { return live; }

    /// Takes this component off its object. See `SceneObject::Destroy` for when.
    void Destroy();

    /// Runs the routine to its first wait. It ends when stopped, or when this component is destroyed or its
    /// object deactivated. On an inactive object nothing starts, and a warning says so.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

    /// Calls `callback`. An exception is logged as an error with this component's name, and goes no further.
    template <class Callback>
    void Guarded(Callback&& callback) const {
        try {
            callback();
        } catch (...) {
            LogException(Describe());
        }
    }

    /// "HoundAI"
    std::string ClassName() const;
    /// "HoundAI on Level/Hound"
    std::string Describe() const;

protected:
    /// Has `SceneObject::Send` call a method, which takes the message's argument or nothing.
    template <class Self, class... Argument>
    void Receive(std::string message, void (Self::*method)(Argument...)) {
        receivers.push_back({std::move(message), [this, method]([[maybe_unused]] SceneObject* argument) {
                                 (static_cast<Self*>(this)->*method)(static_cast<Argument>(argument)...);
                             }});
    }

private:
    friend class Scene;
    friend class SceneObject;
    friend class Device;

    /// Once, when the object is wired and first active, whether or not this component is enabled.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    /// Once, early in the first frame in which the component is live, before any call below.
    virtual void OnStart() {}
    /// Each fixed step: first `OnTick` on everything, then `OnPhysicsStep` on everything, then physics.
    virtual void OnTick() { Decline(kTick); }
    virtual void OnPhysicsStep() { Decline(kPhysicsStep); }
    virtual void OnFrame() { Decline(kFrame); }
    /// After routines, tweens and animation.
    virtual void OnLateFrame() { Decline(kLateFrame); }
    virtual void OnDisable() {}
    /// Only if `OnCreate` ran.
    virtual void OnDestroy() {}

    // The app as a whole; live components only.
    virtual void OnPause(bool /*paused*/) {}
    virtual void OnFocus(bool /*focused*/) {}
    virtual void OnQuit() {}

    // A component that does not override a per-frame call gets it once, declines it, and costs nothing after.
    enum Call : std::uint8_t { kTick, kPhysicsStep, kFrame, kLateFrame, kCallCount };
    void Decline(Call call) { declined |= 1 << call; }
    bool Declined(Call call) const { return (declined & (1 << call)) != 0; }

    void Create();
    void UpdateLive();
    /// Takes them all through each step of their end before any goes on to the next.
    static void End(const std::vector<Component*>& doomed);

    struct Receiver {
        std::string message;
        std::function<void(SceneObject*)> handler;
    };

    SceneObject* object = nullptr;
    std::vector<Receiver> receivers;
    std::vector<std::weak_ptr<detail::RoutineThread>> routines;
    std::uint8_t declined = 0;
    bool enabled = true;
    bool wired = false;
    bool created = false;
    bool live = false;
    bool awaitingStart = false;
    bool started = false;
    bool destroyed = false;
};

} // namespace drennholt
