/*
 * Fills the dropdown from regionCodes and keeps its selection in step with the lobby's region.
 * Enabling it starts a routine that asks frame by frame until a region is known or the time is up.
 * A choice by the player goes the other way, into the room manager's cached region and, if it
 * differs from the current one, into a switch.
 */
#include "game/lobby/RegionChoose.h"

#include "engine/scene/Clock.h"
#include "game/lobby/Regions.h"
#include "game/lobby/RoomManager.h"

#include <algorithm>

namespace drennholt {

void RegionChoose::OnCreate() {
    ResolveReferences();
    BuildOptions();
}

void RegionChoose::OnEnable() {
    ResolveReferences();
    BuildOptions();
    if (dropdown) {
        // Taking the handler off first keeps it from being connected twice, which would start each
        // switch twice.
        dropdown->valueChanged.Disconnect(this);
        dropdown->valueChanged.Connect(this, &RegionChoose::OnRegionSelected);
    }
    if (!sync.IsRunning())
        sync = StartRoutine(SyncToCurrentRegion());
}

void RegionChoose::OnDisable() {
    if (dropdown)
        dropdown->valueChanged.Disconnect(this);
    sync.Stop();
}

void RegionChoose::ResolveReferences() {
    if (!dropdown)
        dropdown = Object().Get<Dropdown>();
    if (!roomManager)
        roomManager = World().Find<RoomManager>(Inactive::Include);
}

void RegionChoose::BuildOptions() {
    if (!dropdown || !roomManager)
        return;
    std::vector<std::string> names;
    // The options must keep the order of regionCodes, since an index in the dropdown is used as an
    // index into that list.
    for (const std::string& code : regionCodes)
        names.push_back(GetRegionDisplayName(code));
    dropdown->SetOptions(std::move(names));
}

std::string RegionChoose::GetPreferredRegionCode() const {
    if (!roomManager)
        return {};
    const std::string current = NormalizeRegionCode(roomManager->CurrentRegion());
    return current.empty() ? NormalizeRegionCode(roomManager->cachedRegion) : current;
}

void RegionChoose::SelectSilently(const std::string& code) {
    const auto found = std::ranges::find(regionCodes, code);
    // A region that is not offered, such as "us", leaves the selection as it was.
    if (dropdown && found != regionCodes.end())
        dropdown->SetValueSilently(static_cast<int>(found - regionCodes.begin()));
}

void RegionChoose::UpdateSelectionToCurrentRegion() {
    ResolveReferences();
    if (!dropdown || !roomManager)
        return;
    if (const std::string code = GetPreferredRegionCode(); !code.empty())
        SelectSilently(code);
}

Routine RegionChoose::SyncToCurrentRegion() {
    for (double waited = 0; waited < kSyncTimeoutSeconds; waited += Time().UnscaledDelta()) {
        if (const std::string code = GetPreferredRegionCode(); !code.empty()) {
            SelectSilently(code);
            // A code that is not empty can only have come from a room manager, so the pointer
            // needs no check here.
            roomManager->cachedRegion = code;
            co_return;
        }
        co_await NextFrame();
    }
}

void RegionChoose::OnRegionSelected(int index) {
    ResolveReferences();
    if (!dropdown || index < 0 || !roomManager || index >= static_cast<int>(regionCodes.size()))
        return;
    const std::string& code = regionCodes[static_cast<std::size_t>(index)];
    roomManager->cachedRegion = code;
    // Compares with the runner's region, as the cached one has just been overwritten and would
    // always match.
    if (code != NormalizeRegionCode(roomManager->CurrentRegion()))
        roomManager->SwitchLobbyRegion(code);
}

} // namespace drennholt
