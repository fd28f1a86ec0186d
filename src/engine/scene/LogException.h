#pragma once

#include <string_view>

namespace drennholt {

/// Logs the exception being handled as an error of `culprit`. Only from inside a `catch`.
void LogException(std::string_view culprit);

} // namespace drennholt
