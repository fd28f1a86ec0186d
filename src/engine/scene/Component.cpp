/*
 * Runs a component's life: creation, going live and not live, routines and the end. `created`,
 * `enabled`, `destroyed` and the object's activity together decide `live`, and `UpdateLive` must
 * be called after one of them changes. The virtual callbacks here run inside `Guarded`, so one
 * that throws does not stop the rest.
 */
#include "engine/scene/Component.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/scene/Scene.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace drennholt {

void Component::SetEnabled(bool value) {
    if (std::exchange(enabled, value) != value)
        UpdateLive();
}

void Component::Destroy() {
    if (destroyed)
        return;
    object->Detach(*this);
    End({this});
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (destroyed || !object->IsActive()) {
        LogWarning("{}: a routine cannot start on an inactive object.", Describe());
        return {};
    }

    const auto thread = std::make_shared<detail::RoutineThread>();
    routine.frame.promise().thread = thread.get();
    // The frame leaves `routine` for the thread, which has to own it beyond this call.
    thread->outermost = thread->innermost = std::exchange(routine.frame, {});

    std::erase_if(routines, [](const auto& other) { return other.expired(); });
    routines.push_back(thread);
    object->scene.routines.push_back({this, thread});

    // The thread is already listed, so the routine can be stopped from within its own first run.
    Guarded([&] { thread->Resume(); });
    return RoutineHandle(thread);
}

void Component::StopAllRoutines() {
    // The list is emptied first, so nothing that happens while stopping can upset the loop.
    for (const auto& thread : std::exchange(routines, {}))
        RoutineHandle(thread).Stop();
}

std::string Component::ClassName() const {
    const char* mangled = typeid(*this).name();
    const std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(mangled, nullptr, nullptr, nullptr), &std::free);
    return readable ? ReplaceAll(ReplaceAll(readable.get(), "drennholt::", ""), "(anonymous namespace)::", "")
                    : mangled;
}

std::string Component::Describe() const {
    return fmt::format("{} on {}", ClassName(), object->PathName());
}

void Component::Create() {
    if (created || !wired || destroyed || !object->IsActive())
        return;
    // Set before the call, so `OnCreate` cannot run twice, even if it throws or leads back here.
    created = true;
    Guarded([this] { OnCreate(); });
}

void Component::UpdateLive() {
    const bool shouldBeLive = created && enabled && !destroyed && object->IsActive();
    // `live` is stored before the callback, so a nested call compares with the new state.
    if (std::exchange(live, shouldBeLive) == shouldBeLive)
        return;
    // Queued once at most, however often the component goes on and off before its start.
    if (live && !started && !std::exchange(awaitingStart, true))
        object->scene.awaitingStart.emplace_back(this);
    Guarded([&] { shouldBeLive ? OnEnable() : OnDisable(); });
}

void Component::End(const std::vector<Component*>& doomed) {
    // With all of them marked first, `UpdateLive` finds each not live, and no callback can start a
    // routine on one that is ending.
    for (Component* component : doomed)
        component->destroyed = true;
    for (Component* component : doomed)
        component->StopAllRoutines();
    for (Component* component : doomed)
        component->UpdateLive();
    for (Component* component : doomed)
        if (component->created)
            component->Guarded([component] { component->OnDestroy(); });
    for (Component* component : doomed)
        component->ExpireRefs();
}

} // namespace drennholt
