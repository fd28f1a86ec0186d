#pragma once

#include "engine/core/DataNode.h"

#include <string_view>
#include <vector>

// Readers for the kinds of value that recipes share. Each fails, with file and line, on what makes no sense.

namespace drennholt {

/// Above 0.
float ReadLength(const DataNode& data);
float ReadLength(const DataNode& data, std::string_view field, float fallback);

/// Three lengths, or one for all three.
Vec3 ReadSize(const DataNode& data);

/// One for each of `count` points, or one for all. None is below 0.
std::vector<float> ReadRadii(const DataNode& data, std::size_t count);

int ReadCount(const DataNode& data, int least, int most);

} // namespace drennholt
