/*
 * Turns address text and a settings tree into the directory that says which server a region uses.
 * Text from the settings and a caller's override both pass through `Parse`; for settings, its
 * exception is reported against the node the text came from. `Load` applies the override after the
 * settings are read, and `AddressOf` then looks in the region map before using the fallback.
 */
#include "net/transport/ServerAddress.h"

#include "engine/core/DataNode.h"
#include "engine/core/Text.h"
#include "net/protocol/SessionInfo.h"

#include <fmt/core.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace drennholt {

namespace {

bool IsHostCharacter(unsigned char character) {
    return std::isalnum(character) || character == '.' || character == '-' || character == '_';
}

ServerAddress ReadAddress(const DataNode& node) {
    try {
        return ServerAddress::Parse(node.As<std::string>());
    } catch (const std::invalid_argument& error) {
        node.Fail(error.what());
    }
}

void RequireRegion(const DataNode& node, const std::string& code) {
    if (!IsValidRegion(code))
        node.Fail("a region code is a few lower-case letters, digits and hyphens");
}

} // namespace

ServerAddress ServerAddress::Parse(std::string_view text) {
    // Without a colon, `substr(0, npos)` takes the whole text as the host. With several, the first
    // one splits, so "::1" has an empty host and is refused.
    const std::size_t colon = text.find(':');
    const std::string_view host = text.substr(0, colon);
    // Text that gives no number becomes 0, which the range check refuses. The wide type lets 70000
    // reach that check instead of wrapping to 4464.
    const std::int64_t port = colon == std::string_view::npos
                                  ? protocol::kDefaultPort
                                  : ParseInteger(text.substr(colon + 1)).value_or(0);
    if (host.empty() || !std::ranges::all_of(host, IsHostCharacter) || port < 1 ||
        port > std::numeric_limits<std::uint16_t>::max())
        throw std::invalid_argument(fmt::format(
            "\"{}\" is not a server's address: write HOST:PORT, with a port from 1 to 65535", text));
    return {std::string(host), static_cast<std::uint16_t>(port)};
}

ServerDirectory ServerDirectory::Load(std::string_view server) {
    ServerDirectory directory = From(DataNode::Load("data/servers.yaml"));
    if (!server.empty()) {
        directory.fallback = ServerAddress::Parse(server);
        // Without this, a region with its own entry would still go there instead of to the
        // override.
        directory.regions.clear();
    }
    return directory;
}

ServerDirectory ServerDirectory::From(const DataNode& settings) {
    settings.AllowOnly({"defaultRegion", "server", "regions"});
    ServerDirectory directory{.fallback = ReadAddress(settings["server"]),
                              .defaultRegion = settings.Get<std::string>("defaultRegion")};
    RequireRegion(settings["defaultRegion"], directory.defaultRegion);
    for (const DataNode& region : settings.Fields("regions")) {
        RequireRegion(region, region.Key());
        directory.regions.emplace(region.Key(), ReadAddress(region));
    }
    return directory;
}

const ServerAddress& ServerDirectory::AddressOf(const std::string& region) const {
    const auto found = regions.find(region);
    // The result refers into this directory, so it must not be kept longer than the directory.
    return found == regions.end() ? fallback : found->second;
}

} // namespace drennholt
