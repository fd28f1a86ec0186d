#include "content/Scenes.h"

#include "content/Gameplay.h"
#include "content/Services.h"
#include "net/session/NetworkRunner.h"

namespace drennholt {

namespace {

/// Goes straight into a game for one.
class QuickStart : public Component {
    void OnStart() override { StartRoutine(Start()); }

    static Routine Start() {
        const Ref<NetworkRunner> runner = NetworkRunner::Create();
        co_await runner->StartSinglePlayer("SinglePlayerSession");
        runner->LoadScene(kGameplaySceneIndex);
    }
};

void WireQuickStart(Scene& scene) {
    WireServices(scene);
    scene.Create("QuickStart").Add<QuickStart>();
}

} // namespace

void AddScenes(SceneLoader& scenes) {
    scenes.Add({"Splash", WireQuickStart});
    scenes.Add({"Menu", WireQuickStart});
    scenes.Add({"Gameplay", WireGameplay});
}

} // namespace drennholt
