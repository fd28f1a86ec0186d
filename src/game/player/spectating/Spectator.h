#pragma once

#include "engine/ui/CanvasGroup.h"
#include "game/player/spectating/SpectatorCamera.h"

namespace drennholt {

class FirstPersonController;

/// Lets a dead owner watch the living, one at a time, with the spectator's panel in place of the HUD.
class Spectator {
public:
    explicit Spectator(FirstPersonController& character) : character(character) {}

    /// Finds the panel and its buttons, and from then on starts and stops as the player dies and revives.
    void SetUp();

    bool IsOn() const { return isSpectating; }
    int TargetCount() const { return static_cast<int>(observedPlayers.size()); }

    /// Stops again at once if there is nobody to watch.
    void Start();
    void Stop();
    /// To the next living player in that direction, 1 or -1.
    void Step(int direction);
    /// Each frame, late.
    void MoveCamera() const;

private:
    /// How things were before.
    struct Saved {
        Ref<SceneObject> cameraParent;
        Vec3 cameraPosition{};
        Quat cameraRotation = kNoRotation;
        bool controllerEnabled = true;
    };

    Routine Watch();
    void Tick();
    void RefreshTargets();
    bool WatchFirstFrom(int index, int direction);
    void GiveUp();
    void ShowPanel(bool shown) const;

    FirstPersonController& character;
    Ref<SceneObject> spectatorPanel;
    Ref<CanvasGroup> mainUICanvasGroup;
    std::vector<Ref<SpectatorCamera>> observedPlayers;
    Ref<SpectatorCamera> spectateTarget;
    int currentPlayerIndex = 0;
    bool isSpectating = false;
    Saved saved;
    double nextRefreshAt = 0;
    double nextEndCheckAt = 0;
};

} // namespace drennholt
