#pragma once

#include "engine/audio/AudioSource.h"

namespace drennholt {

/// Makes its object something that the scanner finds and marks.
class ItemLocationManager : public Component {
public:
    /// Lights the marker for some seconds, after a short wait, unless it is lit already.
    void ShowItemLocation();
    void HideItemLocation();

    Ref<SceneObject> itemLocationObject;
    /// May be none.
    Ref<AudioSource> itemFoundSound;

private:
    void OnCreate() override { HideItemLocation(); }

    Routine Mark();
    Routine WatchMarker();

    bool isActivated = false;
};

} // namespace drennholt
