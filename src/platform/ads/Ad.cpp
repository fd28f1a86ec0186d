/*
 * Queues a load with the ad service; when it is run, FinishLoad sets `ready` first and then emits
 * one of the two signals.
 */
#include "platform/ads/Ad.h"

#include "engine/scene/Device.h"
#include "platform/ads/AdService.h"

namespace drennholt {

void Ad::Load() {
    // The Ref is tested because the ad may be gone by the time the request runs.
    Service<AdService>().requests.emplace_back([ad = Ref(this)] {
        if (ad)
            ad->FinishLoad();
    });
}

void Ad::FinishLoad() {
    const AdService::Error error = Service<AdService>().TryLoad(unitId);
    ready = !error;
    if (error)
        loadFailed(*error);
    else
        loaded();
}

} // namespace drennholt
