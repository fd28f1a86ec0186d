#include "content/Services.h"

#include "game/career/cloud/CareerCloudSave.h"
#include "game/career/contracts/CompanyContractsManager.h"
#include "game/career/level/CompanyLevelManager.h"
#include "game/observer/FirebasePlayerAnalyticsRuntime.h"
#include "game/profile/AdsSystem.h"
#include "game/profile/CurrencyManager.h"
#include "game/profile/FirebaseStarter.h"
#include "game/profile/NotificationPushManager.h"
#include "game/profile/cloud/CloudSavingManagerEK.h"

namespace drennholt {

void WireServices(Scene& scene) {
    // Before anything can report to analytics, whose first report makes the observer.
    FirebasePlayerAnalyticsRuntime::Install();
    // They are created in this order, and each may report to those before it.
    scene.Wire([&] {
        scene.Create("FirebaseStarter").Add<FirebaseStarter>();
        scene.Create("CurrencyManager").Add<CurrencyManager>();
        SceneObject& cloudSave = scene.Create("CloudSavingManagerEK");
        cloudSave.Add<CloudSavingManagerEK>();
        cloudSave.Add<CareerCloudSave>();
        scene.Create("AdsSystem").Add<AdsSystem>();
        scene.Create("NotificationPushManager").Add<NotificationPushManager>();
        // The level comes first, or the first contracts would be drawn with no regard to it.
        scene.Create("CompanyLevelManager").Add<CompanyLevelManager>(CompanyCareerTrack::Load());
        scene.Create("CompanyContractsManager").Add<CompanyContractsManager>(CompanyContractCatalog::Load());
    });
}

} // namespace drennholt
