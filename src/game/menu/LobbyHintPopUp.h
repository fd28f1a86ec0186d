#pragma once

#include "engine/ui/CanvasGroup.h"

#include <string_view>

namespace drennholt {

/// A hint about the lobby, shown once a profile: it fades in, stays 30 s and fades out.
class LobbyHintPopUp : public Component {
public:
    static constexpr std::string_view kShownPrefKey = "PopUpLobbyHint";

    Ref<CanvasGroup> canvasGroup;

private:
    static constexpr float kFadeDuration = 1;
    /// Unscaled seconds.
    static constexpr float kDisplayDuration = 30;

    void OnEnable() override;
};

/// Switches its object off a while after it starts.
class DeactivateInSeconds : public Component {
public:
    /// Scaled seconds.
    static constexpr double kTimeToDeactivate = 15;

    void DeactivateAfterSeconds() const { Object().SetActive(false); }

private:
    void OnStart() override { StartRoutine(Deactivate()); }
    Routine Deactivate();
};

} // namespace drennholt
