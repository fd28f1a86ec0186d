#pragma once

#include "engine/scene/Routine.h"
#include "engine/ui/Dropdown.h"

#include <string>
#include <vector>

namespace drennholt {

class RoomManager;

/// The lobby's region dropdown. Only the player's choice switches the lobby; the game's own selections of the
/// current region raise nothing.
class RegionChoose : public Component {
public:
    /// Unscaled seconds for which, after it is enabled, it waits for the region to become known.
    static constexpr double kSyncTimeoutSeconds = 10;

    void BuildOptions();
    void UpdateSelectionToCurrentRegion();
    void OnRegionSelected(int index);
    /// The region of the lobby that the runner is in, else the lobby's cached one.
    std::string GetPreferredRegionCode() const;

    Ref<Dropdown> dropdown;
    Ref<RoomManager> roomManager;
    std::vector<std::string> regionCodes{"in", "ussc", "eu", "sa", "asia", "jp", "au"};

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    void ResolveReferences();
    void SelectSilently(const std::string& code);
    Routine SyncToCurrentRegion();

    RoutineHandle sync;
};

} // namespace drennholt
