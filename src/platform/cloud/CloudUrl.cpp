/*
 * Turns typed text into an origin and a path: one pattern splits it, then the port and the scheme
 * are checked before anything is returned.
 */
#include "platform/cloud/CloudUrl.h"

#include "engine/core/Text.h"

#include <arpa/inet.h>
#include <fmt/core.h>

#include <regex>
#include <stdexcept>

namespace drennholt {

namespace {

constexpr int kHttpPort = 80;
constexpr int kHttpsPort = 443;
constexpr int kLastPort = 65535;

bool IsThisMachine(const std::string& host) {
    in_addr address{};
    return host == "localhost" || host == "[::1]" ||
           (inet_pton(AF_INET, host.c_str(), &address) == 1 && host.starts_with("127."));
}

} // namespace

CloudUrl CloudUrl::Parse(std::string_view text) {
    const std::regex pattern(R"((https?)://([\w.-]+|\[[\d:]+\])(?::(\d{1,5}))?((?:/[\w.~%-]+)*)/?)");
    std::match_results<std::string_view::const_iterator> parts;
    const bool matches = std::regex_match(text.begin(), text.end(), parts, pattern);

    const bool isSecure = parts[1] == "https";
    const auto port = ParseInteger(parts.str(3)).value_or(isSecure ? kHttpsPort : kHttpPort);
    if (!matches || port < 1 || port > kLastPort)
        throw std::invalid_argument("The cloud's address should look like https://example.org:27451.");

    const std::string host = ToLower(parts.str(2));
    if (!isSecure && !IsThisMachine(host))
        throw std::invalid_argument(fmt::format(
            "Plain http would show your account to the network between here and {}. Use https.", host));
    return {fmt::format("{}://{}:{}", parts.str(1), host, port), parts.str(4)};
}

} // namespace drennholt
