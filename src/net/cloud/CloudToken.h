#pragma once

#include <string>
#include <string_view>

// All of these are lower-case hexadecimal. Their chance is the system's, never a device's: two devices with
// one seed must not end up with one account.

namespace drennholt {

/// 256 random bits. Whoever knows them has the account, so they are never logged.
std::string NewCloudToken();
bool IsCloudToken(std::string_view text);

/// 128 random bits that name a device or a request. No secret.
std::string NewCloudId();
bool IsCloudId(std::string_view text);

std::string Sha256(std::string_view text);

} // namespace drennholt
