#pragma once

#include "net/cloudhost/CloudDatabase.h"

#include <cstdint>
#include <mutex>
#include <string_view>
#include <unordered_map>

namespace drennholt {

struct CloudAccountLimits {
    /// New accounts that one address may make in an hour, all of them at once if it likes.
    double newPerAddressPerHour = 30;
    /// In the whole store.
    std::int64_t most = 100'000;
};

/// The rules of the cloud store, with no sockets. It keeps nothing between requests, so any thread may call
/// it and any server may take any request. An account begins with its first write.
class CloudService {
public:
    /// An account remembers the last stored request of this many devices: those that wrote most recently.
    static constexpr std::size_t kMostDevices = 32;

    explicit CloudService(std::unique_ptr<CloudDatabase> database, const CloudAccountLimits& limits = {})
        : database(std::move(database)), limits(limits) {}

    /// A refusal changes nothing. A failure of the database is logged, and answered with `kUnavailable`.
    /// `address` is the client's, which a new account is counted against.
    CloudReply Synchronize(std::string_view token, std::string_view body, std::uint32_t address = 0);

private:
    /// What an address may still make, as of a time.
    struct Allowance {
        double accounts;
        double at;
    };

    /// None when another writer came between the read and the write.
    std::optional<CloudReply> Attempt(const std::string& tokenHash, const CloudRequest& request,
                                      std::uint32_t address);
    /// Takes one from the address's allowance when it is granted.
    std::optional<CloudReply> RefusalOfNewAccount(std::uint32_t address);

    std::unique_ptr<CloudDatabase> database;
    CloudAccountLimits limits;
    std::mutex allowancesMutex;
    std::unordered_map<std::uint32_t, Allowance> allowances;
};

} // namespace drennholt
