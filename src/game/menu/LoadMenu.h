#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace drennholt {

/// The splash screen's one job: hold the logo for a while, give the crash reporter and the cloud a short
/// chance to start, then go on to the menu if the player has a name, or to choosing one if not.
class LoadMenu : public Component {
public:
    /// Scaled seconds, so a paused game holds the splash too.
    static constexpr double kHoldSeconds = 6;

    std::string menuScene = "Menu";
    std::string nameCreatorScene = "NameCreator";
    // Unscaled seconds.
    float maxExtraFirebaseWaitSeconds = 2;
    float maxExtraCloudWaitSeconds = 4;

private:
    void OnStart() override { StartRoutine(SceneLoad()); }

    Routine SceneLoad();
    Routine WaitForFirebaseStartup() const;
    Routine WaitForCloudSaveStartup() const;
};

} // namespace drennholt
