/*
 * Lights an item's marker after a short random wait and puts it out again 7 seconds later, while a
 * second routine watches for it going dark and then allows it to be shown again.
 */
#include "game/items/ItemLocationManager.h"

#include "engine/scene/Device.h"

namespace drennholt {

namespace {

// Markers light up one after another, not as one.
constexpr float kShortestWait = 0.1f;
constexpr float kLongestWait = 0.3f;

constexpr float kShownSeconds = 7;
constexpr float kWatchInterval = 0.3f;

} // namespace

void ItemLocationManager::ShowItemLocation() {
    if (!isActivated)
        StartRoutine(Mark());
}

void ItemLocationManager::HideItemLocation() {
    itemLocationObject->SetActive(false);
    isActivated = false;
}

Routine ItemLocationManager::Mark() {
    co_await Seconds(Rng().Range(kShortestWait, kLongestWait));
    itemLocationObject->SetActive(true);
    if (itemFoundSound && itemFoundSound->clip)
        itemFoundSound->Play();
    isActivated = true;
    StartRoutine(WatchMarker());

    co_await Seconds(kShownSeconds);
    itemLocationObject->SetActive(false);
}

Routine ItemLocationManager::WatchMarker() {
    // Ends whichever way the marker went out. As it looks only every 0.3 seconds, isActivated can
    // stay true for about that long after Mark has hidden the marker.
    while (isActivated && itemLocationObject->IsActiveSelf())
        co_await Seconds(kWatchInterval);
    isActivated = false;
}

} // namespace drennholt
