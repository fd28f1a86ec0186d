#pragma once

#include <string>

namespace drennholt {

/// 128 bits as 32 lower-case hexadecimal digits. Not for secrets.
std::string RandomId();

} // namespace drennholt
