#pragma once

#include "engine/scene/Device.h"

#include <functional>
#include <string_view>

namespace drennholt {

/// Finds one of the career's managers for the screens beside it, waiting a while if their scene came first.
template <class T>
class ManagerLinker : public Component {
public:
    /// The linked manager, or else the device's. A miss is warned of once, until the next find.
    T* TryGetManager() {
        if (!Manager)
            Manager = T::instance();
        if (Manager) {
            hasWarnedMissingManager = false;
            SupplyFallback(*Manager);
        } else if (warnIfManagerMissing && !std::exchange(hasWarnedMissingManager, true)) {
            LogWarning("{}: {}", Object().name, missingWarning);
        }
        return Manager.Get();
    }

    /// Forgets the manager and waits for one again, as when enabled.
    void Relink() {
        linkRoutine.Stop();
        linkRoutine = StartRoutine(Link());
    }

    /// Unscaled.
    float waitForManagerSeconds = 8;
    bool warnIfManagerMissing = true;

    Ref<T> Manager;
    Signal<> onManagerLinked;
    Signal<T&> ManagerLinked;

protected:
    /// `missingWarning` must outlive the linker.
    explicit ManagerLinker(std::string_view missingWarning) : missingWarning(missingWarning) {}

    /// Calls the manager, if there is one.
    template <class Operation, class... Args>
    void Forward(Operation operation, const Args&... args) {
        if (T* manager = TryGetManager())
            std::invoke(operation, *manager, args...);
    }

private:
    /// Gives a manager that has no data of its own the scene's.
    virtual void SupplyFallback(T& manager) = 0;

    void OnEnable() override { Relink(); }
    void OnDisable() override { linkRoutine.Stop(); }

    Routine Link() {
        Manager = nullptr;
        const double deadline = Time().UnscaledNow() + waitForManagerSeconds;
        co_await Until([deadline] { return T::instance() || Time().UnscaledNow() >= deadline; });
        if (T* manager = TryGetManager()) {
            onManagerLinked();
            ManagerLinked(*manager);
        }
    }

    std::string_view missingWarning;
    RoutineHandle linkRoutine;
    bool hasWarnedMissingManager = false;
};

} // namespace drennholt
