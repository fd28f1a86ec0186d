#pragma once

#include "engine/core/Files.h"
#include "net/cloudhost/BoundedHttp.h"
#include "net/cloudhost/CloudService.h"

#include <cstdint>
#include <memory>
#include <string>

namespace drennholt {

struct CloudServerSettings {
    std::string host = "0.0.0.0";
    /// 0 takes any that is free.
    std::uint16_t port = 0;
    /// For SQLite.
    Path dataFolder;
    /// A PostgreSQL address, to be used in place of the folder.
    std::string database;
    /// PEM files. Without them it speaks plain HTTP, which games use only towards their own machine.
    Path certificate;
    Path privateKey;
    /// What one client may cost. The length of a body is the cloud's own.
    HttpLimits limits;
    CloudAccountLimits accounts;
};

/// A `CloudService` on a TCP port. It serves on threads of its own for as long as it lives.
class CloudServer {
public:
    /// Throws `std::runtime_error`, with a message for the host, if any of the settings cannot be used.
    explicit CloudServer(const CloudServerSettings& settings);
    /// Lets the requests under way finish.
    ~CloudServer();
    CloudServer(const CloudServer&) = delete;
    CloudServer& operator=(const CloudServer&) = delete;

    /// "https://0.0.0.0:27451"
    const std::string& Url() const { return url; }

private:
    struct Backend;
    std::unique_ptr<Backend> backend;
    std::string url;
};

} // namespace drennholt
