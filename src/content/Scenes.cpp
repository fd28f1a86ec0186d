#include "content/Scenes.h"

#include "content/Services.h"
#include "content/places/LabVisit.h"

namespace drennholt {

void AddScenes(SceneLoader& scenes) {
    scenes.Add({"Lab", [](Scene& scene) {
                    WireServices(scene);
                    WireLabVisit(scene);
                }});
}

} // namespace drennholt
