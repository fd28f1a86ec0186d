#pragma once

#include "engine/scene/Singleton.h"

namespace drennholt {

/// Turns a run of writes to the preference store into one save. It makes itself on the first request.
/// What is still unsaved when the game is paused or closed, the store saves by itself. When saves begin to
/// fail, the player is told once, until one succeeds again: by the run's HUD, or in the menu's toast.
class PlayerPrefsSaveScheduler : public Component, public Singleton<PlayerPrefsSaveScheduler> {
public:
    static constexpr float kDefaultSaveDelay = 1.5f;

    /// Call after writing. The store is saved once no request has come for `delay` real seconds, and at least
    /// 0.1. Within one run of requests, the delay of the first holds.
    static void RequestSave(float delay = kDefaultSaveDelay);

    /// True once for each run of failing saves, to whoever tells the player. The run's HUD asks; where there
    /// is none, the menu's toast is told.
    static bool TakeFailureToTell();

private:
    void OnCreate() override;
    void OnFailingToSaveChanged(bool failing);
    /// In the menu's toast, as soon as there is one, unless the HUD has told already.
    Routine TellOfFailingSaves();

    static PlayerPrefsSaveScheduler& EnsureInstance();
    void QueueSave(float delay);
    Routine SaveAfterQuietPeriod(float delay);

    RoutineHandle pendingSave;
    RoutineHandle failureNotice;
    bool hasFailureToTell = false;
    double lastRequestTime = 0;
};

} // namespace drennholt
