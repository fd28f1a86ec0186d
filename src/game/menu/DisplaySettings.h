#pragma once

#include "engine/render/Display.h"

#include <string>
#include <string_view>
#include <vector>

namespace drennholt {

// The stored frame rate and picture quality, which the game takes up as it starts and the settings panel
// changes. Saved profiles hold the keys, so neither may be respelt.

inline constexpr std::string_view kSelectedFpsPrefKey = "SelectedFPS";
inline constexpr std::string_view kSelectedQualityPrefKey = "SelectedQuality";
inline constexpr int kDefaultFrameRate = 30;

/// In the order of their indices.
std::vector<std::string> QualityNames();

/// The stored rate, or the default when none is stored or the stored one is below 1.
int StoredFrameRate();
/// The stored level, or Low when none is stored or it is no level of the list.
Quality StoredQuality();

/// Sets the display to what is stored, before anything is drawn.
void ApplyStoredDisplaySettings();

} // namespace drennholt
