#pragma once

#include "engine/scene/Component.h"

namespace drennholt {

/// The player's ears, usually on the camera. Of those that are live, the one enabled last hears. With none,
/// the ears stay where they were. Pause and volume outlive a scene, and so are `Mixer::listener`'s.
class AudioListener : public Component {
private:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace drennholt
