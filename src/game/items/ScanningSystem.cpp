/*
 * Runs a scan when the key is pressed: it pulses the sensor at once, marks what was found and sums
 * the values, while a flash and a growing wave play on top. The end of the wave allows the next
 * scan and, from two items up, opens the panel with the total. The sum then counts up from the
 * number last shown, and a routine hides the panel again.
 */
#include "game/items/ScanningSystem.h"

#include "engine/input/Input.h"
#include "engine/render/Display.h"
#include "engine/scene/Device.h"
#include "engine/ui/WidgetProperties.h"
#include "game/items/ItemEvents.h"
#include "game/items/ItemLocationManager.h"
#include "game/items/ItemObject.h"
#include "game/profile/FirebasePlayerAnalytics.h"

namespace drennholt {

namespace {

constexpr float kWaveStartScale = 0.01f;
constexpr float kWaveEndScale = 150;
constexpr float kWaveSeconds = 1;

constexpr float kFlashAlpha = 0.1f;
constexpr float kFlashRise = 0.7f;
constexpr float kFlashFall = 0.5f;

constexpr int kFewestItemsForTotal = 2;
constexpr float kCountSeconds = 1;
constexpr float kTotalSeconds = 8;

} // namespace

void ScanningSystem::OnCreate() {
    scanObject->SetActive(false);
    totalValuePanel->SetActive(false);
    ShowCount(0);
    scanImage->color.a = 0;
}

void ScanningSystem::OnFrame() {
    if (Controls().WasPressed(kKey) && !isScanning)
        Scan();
}

void ScanningSystem::Scan() {
    isScanning = true;
    scanObject->SetActive(true);
    scanObject->SetLocalScale(Vec3(kWaveStartScale));
    LogDebug("Reset");
    activationSound->PlayOneShot(scanSound);

    // The search is done before the wave starts to grow; the wave's callback only uses the count
    // it copied and priceSum, which no other scan can change until isScanning falls.
    const int itemCount = FindItems();
    FirebasePlayerAnalytics::TrackScanEvent("item_scan", itemCount, priceSum);

    // The flash takes 0.7 + 0.5 = 1.2 seconds and the wave only 1, so a new scan can start while
    // the last flash is still fading.
    KillTweens(scanImage);
    Sequence(scanImage)
        .Append(TweenTo(AlphaOf(scanImage), kFlashAlpha, kFlashRise))
        .Append(TweenTo(AlphaOf(scanImage), 0, kFlashFall));
    Sequence(this)
        .Append(TweenTo(ScaleOf(scanObject), Vec3(kWaveEndScale), kWaveSeconds))
        .AppendCallback([this, itemCount] {
            scanObject->SetActive(false);
            isScanning = false;
            if (itemCount >= kFewestItemsForTotal)
                ShowTotal();
        });
    Service<ItemEvents>().scanned();
}

void ScanningSystem::FitSensorToView() const {
    if (!view)
        return;
    const Vec2 screen = Service<Display>().Size();
    sensor->fieldOfView = view->fieldOfView;
    sensor->aspect = screen.x / screen.y;
}

int ScanningSystem::FindItems() {
    LogDebug("Pulsing the sensor and finding all detected items");
    FitSensorToView();
    sensor->Pulse();
    priceSum = 0;
    int itemCount = 0;
    for (SceneObject* object : sensor->Detections()) {
        auto* location = object->Get<ItemLocationManager>();
        if (!location)
            continue;
        LogDebug("Detected item: {}", object->name);
        if (const auto* item = object->Get<ItemObject>()) {
            // A sum too large for an int stays at the limit instead of overflowing.
            priceSum = SaturatingAdd(priceSum, item->currentItemValue);
            LogDebug("Added item value: {}", item->currentItemValue.Get());
            ++itemCount;
        }
        // Also reached by objects that are no ItemObject: they are marked but not counted.
        location->ShowItemLocation();
    }
    return itemCount;
}

void ScanningSystem::ShowTotal() {
    totalValuePanel->SetActive(true);
    activationSound->PlayOneShot(sumSound);
    counting.Kill();
    // Starts at the number on show, even in the middle of a count: with 120 shown and a new sum of
    // 300, it runs from 120 to 300.
    counting = TweenCount(this, shownSum, priceSum, kCountSeconds, [this](int count) {
                   ShowCount(count);
               }).Eased(Ease::Linear);
    // Without this, the wait of an earlier total would close the panel too soon.
    hiding.Stop();
    hiding = StartRoutine(HideTotalLater());
}

void ScanningSystem::ShowCount(int count) {
    shownSum = count;
    totalValue->SetText(std::to_string(count));
}

Routine ScanningSystem::HideTotalLater() {
    co_await Seconds(kTotalSeconds);
    totalValuePanel->SetActive(false);
}

} // namespace drennholt
