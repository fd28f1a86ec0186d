#pragma once

#include "engine/core/Files.h"

#include <string>

namespace drennholt {

/// Who the player is to the cloud. Copying the file `account` to another device shares the profile.
struct CloudAccount {
    /// Reads the profile folder's file, or makes one with a new token. Throws `std::runtime_error` for a file
    /// that cannot be written or holds no token; that one is left alone, since it may yet be mended.
    static CloudAccount Open(const Path& profileFolder);

    /// A short name for the account that gives nothing away.
    std::string UserId() const;

    std::string token;
};

} // namespace drennholt
