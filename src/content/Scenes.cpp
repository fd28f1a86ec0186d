/*
 * Registers the scenes in build-index order, so "Gameplay" must stay third to match
 * `kGameplaySceneIndex`, which is 2.
 */
#include "content/Scenes.h"

#include "content/Gameplay.h"
#include "content/menu/FrontEnd.h"

namespace drennholt {

void AddScenes(SceneLoader& scenes) {
    scenes.Add({"Splash", WireSplash});
    scenes.Add({"Menu", [](Scene& scene) { WireMenu(scene, kGameplaySceneIndex); }});
    scenes.Add({"Gameplay", WireGameplay});
    scenes.Add({"NameCreator", WireNameCreator});
}

} // namespace drennholt
