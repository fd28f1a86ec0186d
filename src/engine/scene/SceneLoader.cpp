/*
 * Queues scene loads and carries out at most one per `Advance`: the old objects go, the next
 * definition is wired, and the outcome lands in the state shared with every copy of the
 * `SceneLoad`. Exceptions from wiring and signal handlers are logged and do not leave `Advance`.
 */
#include "engine/scene/SceneLoader.h"

#include "engine/core/Log.h"
#include "engine/scene/LogException.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace drennholt {

int SceneLoader::Add(SceneDefinition definition) {
    definitions.push_back(std::move(definition));
    return Count() - 1;
}

SceneLoad SceneLoader::Load(std::string_view name) {
    const auto found = std::ranges::find(definitions, name, &SceneDefinition::name);
    if (found == definitions.end())
        return Refuse(fmt::format("named \"{}\"", name));
    return Load(static_cast<int>(found - definitions.begin()));
}

SceneLoad SceneLoader::Load(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= Count())
        return Refuse(fmt::format("with build index {}", buildIndex));
    const SceneLoad& load = pending.emplace_back();
    load.state->buildIndex = buildIndex;
    return load;
}

SceneLoad SceneLoader::Refuse(std::string_view what) {
    LogError("There is no scene {}.", what);
    // Never queued, and done from the start, so awaiting it goes straight on.
    SceneLoad load;
    *load.state = {.progress = 1, .failed = true};
    return load;
}

void SceneLoader::Advance(Scene& scene) {
    if (pending.empty())
        return;
    // Shares the state, because it is still read after the queue entry is popped.
    const std::shared_ptr<SceneLoad::State> load = pending.front().state;
    load->progress = 0.9f;
    if (!load->activationAllowed)
        return;

    const auto guarded = [this](const auto& step) {
        try {
            step();
            return true;
        } catch (...) {
            LogException(fmt::format("Scene {}", activeName));
            return false;
        }
    };

    scene.DestroyUnkept();
    if (activeIndex >= 0)
        guarded([this] { unloaded(activeName); });

    // A copy, since wiring may call `Add`, and a growing vector would move the definition while it
    // runs.
    const SceneDefinition next = definitions[load->buildIndex];
    activeIndex = load->buildIndex;
    activeName = next.name;
    // A scene whose wiring throws still becomes the active one, but `loaded` is not raised.
    load->failed = !guarded([&] { scene.Wire([&] { next.wire(scene); }); });
    load->progress = 1;
    pending.pop_front();
    if (!load->failed)
        guarded([this] { loaded(activeName); });
}

} // namespace drennholt
