#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/input/Key.h"
#include "engine/navigation/LineOfSightSensor.h"
#include "engine/render/Camera.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace drennholt {

/// The local player's scanner: marks the items in sight, and adds up what they are worth.
class ScanningSystem : public Component {
public:
    static constexpr Key kKey = Key::G;

    bool IsScanning() const { return isScanning; }

    Ref<LineOfSightSensor> sensor;
    /// The eyes whose picture the sensor takes at each scan, so that every item counted has its marker on
    /// the screen.
    Ref<Camera> view;
    /// The wave, which grows to 150 times its size.
    Ref<SceneObject> scanObject;
    /// The flash.
    Ref<Image> scanImage;
    Ref<SceneObject> totalValuePanel;
    Ref<Label> totalValue;

    Ref<AudioSource> activationSound;
    AudioClipPtr scanSound;
    AudioClipPtr sumSound;

private:
    void OnCreate() override;
    void OnFrame() override;

    void Scan();
    void FitSensorToView() const;
    /// Gives the number of items.
    int FindItems();
    void ShowTotal();
    void ShowCount(int count);
    Routine HideTotalLater();

    bool isScanning = false;
    int priceSum = 0;
    int shownSum = 0;
    Tween counting;
    RoutineHandle hiding;
};

} // namespace drennholt
