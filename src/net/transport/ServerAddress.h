#pragma once

#include "net/protocol/Limits.h"

#include <map>
#include <string>
#include <string_view>

namespace drennholt {

class DataNode;

struct ServerAddress {
    /// A name, or an IPv4 address.
    std::string host = "127.0.0.1";
    std::uint16_t port = protocol::kDefaultPort;

    /// Reads "HOST:PORT", or "HOST" for the usual port. Throws `std::invalid_argument`, with a message for
    /// whoever typed it.
    static ServerAddress Parse(std::string_view text);
    std::string Text() const { return host + ":" + std::to_string(port); }

    bool operator==(const ServerAddress&) const = default;
};

/// Which server looks after which region.
struct ServerDirectory {
    /// For every region that has no server of its own.
    ServerAddress fallback;
    std::map<std::string, ServerAddress> regions;
    std::string defaultRegion = "eu";

    /// From assets/data/servers.yaml. A `server` such as "example.org:27450" takes every region instead.
    static ServerDirectory Load(std::string_view server = {});
    static ServerDirectory From(const DataNode& settings);

    const ServerAddress& AddressOf(const std::string& region) const;
};

} // namespace drennholt
