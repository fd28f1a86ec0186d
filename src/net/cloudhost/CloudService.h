#pragma once

#include "net/cloudhost/CloudDatabase.h"

#include <string_view>

namespace drennholt {

/// The rules of the cloud store, with no sockets. It keeps nothing between requests, so any thread may call
/// it and any server may take any request. An account begins with its first write.
class CloudService {
public:
    /// An account remembers the last stored request of this many devices: those that wrote most recently.
    static constexpr std::size_t kMostDevices = 32;

    explicit CloudService(std::unique_ptr<CloudDatabase> database) : database(std::move(database)) {}

    /// A refusal changes nothing. A failure of the database is logged, and answered with `kUnavailable`.
    CloudReply Synchronize(std::string_view token, std::string_view body);

private:
    /// None when another writer came between the read and the write.
    std::optional<CloudReply> Attempt(const std::string& tokenHash, const CloudRequest& request);

    std::unique_ptr<CloudDatabase> database;
};

} // namespace drennholt
