#pragma once

#include "engine/core/Files.h"

#include <string>
#include <vector>

namespace drennholt {

/// Writes every take of the named recipes, or of them all, as "<name>-<take>.wav", and prints its levels.
void WriteSounds(const Path& folder, std::vector<std::string> names);

} // namespace drennholt
