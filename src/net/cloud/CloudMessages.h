#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The cloud store has one exchange. A device posts its changes as JSON, with the account's token as the
// bearer, and is answered with all that the account then holds.

namespace drennholt {

inline constexpr const char* kCloudPath = "/v1/synchronize";
inline constexpr const char* kCloudContentType = "application/json";

inline constexpr std::size_t kMostCloudKeyBytes = 64;
inline constexpr std::size_t kMostCloudKeys = 128;
/// Of an account's keys and texts together.
inline constexpr std::size_t kMostCloudAccountBytes = 128 << 10;
/// Room for a full account in which every byte needs JSON's longest escape.
inline constexpr std::size_t kMostCloudMessageBytes = 1 << 20;

using CloudValue = std::variant<bool, std::int64_t, std::string>;

/// Rises with every write to an account. 0 is the version of a key that is not there.
using CloudVersion = std::int64_t;

struct CloudEntry {
    CloudValue value;
    CloudVersion version = 0;
    bool operator==(const CloudEntry&) const = default;
};

using CloudEntries = std::map<std::string, CloudEntry, std::less<>>;

struct CloudWrite {
    std::string key;
    /// None removes the key.
    std::optional<CloudValue> value;
    CloudVersion seen = 0;
};

/// Its writes are stored all together, or, if any key has moved on from the version seen, not at all.
/// Sending it again is safe: the server remembers each device's last stored request.
struct CloudRequest {
    /// None for a text that is not a well-formed request.
    static std::optional<CloudRequest> FromJson(std::string_view text);
    std::string ToJson() const;

    // Both from `NewCloudId`.
    std::string device;
    std::string id;
    std::vector<CloudWrite> writes;
};

struct CloudAnswer {
    /// None for a text that is not a well-formed answer.
    static std::optional<CloudAnswer> FromJson(std::string_view text);
    std::string ToJson() const;

    std::string requestId;
    /// The version that the request's writes were given, now or at an earlier try. 0 when none was stored.
    CloudVersion storedAs = 0;
    CloudEntries entries;
};

/// What HTTP brings back.
struct CloudReply {
    enum Status {
        kNoAnswer = 0,
        kOk = 200,
        kMalformed = 400,
        kUnauthorized = 401,
        kNotFound = 404,
        kLengthRequired = 411,
        kTooLarge = 413,
        kTooManyRequests = 429,
        kHeadersTooLarge = 431,
        kUnavailable = 503,
        kStoreFull = 507,
    };

    int status = kNoAnswer;
    /// With `kOk` a `CloudAnswer`, and otherwise the reason in words.
    std::string body;
};

inline CloudVersion VersionOf(const CloudEntries& entries, std::string_view key) {
    const auto found = entries.find(key);
    return found == entries.end() ? 0 : found->second.version;
}

/// Carries the writes out, whatever versions they saw.
void ApplyWrites(CloudEntries& entries, const std::vector<CloudWrite>& writes, CloudVersion version);

} // namespace drennholt
