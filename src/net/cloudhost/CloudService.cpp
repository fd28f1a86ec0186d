#include "net/cloudhost/CloudService.h"

#include "engine/core/Log.h"
#include "engine/core/Utc.h"
#include "net/cloud/CloudJson.h"
#include "net/cloud/CloudToken.h"

#include <algorithm>

namespace drennholt {

using namespace cloud_json;

namespace {

/// Each lost race is another's stored write, so only a crowd on one account gets this far.
constexpr int kMostAttempts = 16;
constexpr double kSecondsPerHour = 3600;
/// Addresses whose allowance is whole again are forgotten once this many are remembered.
constexpr std::size_t kMostAddressesRemembered = 4096;

/// Lets a device whose answer was lost learn that its request was stored, whatever has been written since.
struct Receipt {
    std::string device;
    std::string requestId;
    CloudVersion storedAs = 0;
};

struct Account {
    static Account From(const CloudDatabase::Row& row);
    std::string ToJson() const;

    /// 0 for a request that has not been stored.
    CloudVersion StoredAs(const CloudRequest& request) const;
    bool IsAsSeenBy(const CloudRequest& request) const;
    void Store(const CloudRequest& request, CloudVersion version);
    bool IsWithinLimits() const;

    CloudEntries entries;
    /// Oldest first.
    std::vector<Receipt> receipts;
};

Account Account::From(const CloudDatabase::Row& row) {
    if (row.version == 0)
        return {};
    std::optional<Account> read = Parse(row.record, [](const Json& json) {
        Account account{ReadEntries(json.at("entries"))};
        for (const Json& receipt : json.at("receipts"))
            account.receipts.push_back({ReadId(receipt.at("device")), ReadId(receipt.at("requestId")),
                                        ReadVersion(receipt.at("storedAs"))});
        return account;
    });
    if (!read)
        throw std::runtime_error("an account's record is damaged");
    return std::move(*read);
}

std::string Account::ToJson() const {
    Json list = Json::array();
    for (const auto& [device, requestId, storedAs] : receipts)
        list.push_back({{"device", device}, {"requestId", requestId}, {"storedAs", storedAs}});
    return Json{{"entries", Write(entries)}, {"receipts", std::move(list)}}.dump();
}

CloudVersion Account::StoredAs(const CloudRequest& request) const {
    const auto receipt = std::ranges::find(receipts, request.id, &Receipt::requestId);
    return receipt == receipts.end() ? 0 : receipt->storedAs;
}

bool Account::IsAsSeenBy(const CloudRequest& request) const {
    return std::ranges::all_of(request.writes, [this](const CloudWrite& write) {
        return write.seen == VersionOf(entries, write.key);
    });
}

void Account::Store(const CloudRequest& request, CloudVersion version) {
    ApplyWrites(entries, request.writes, version);
    std::erase_if(receipts, [&](const Receipt& receipt) { return receipt.device == request.device; });
    receipts.push_back({request.device, request.id, version});
    if (receipts.size() > CloudService::kMostDevices)
        receipts.erase(receipts.begin());
}

bool Account::IsWithinLimits() const {
    std::size_t bytes = 0;
    for (const auto& [key, entry] : entries) {
        const auto* text = std::get_if<std::string>(&entry.value);
        bytes += key.size() + (text ? text->size() : 0);
    }
    return entries.size() <= kMostCloudKeys && bytes <= kMostCloudAccountBytes;
}

} // namespace

CloudReply CloudService::Synchronize(std::string_view token, std::string_view body, std::uint32_t address) {
    if (!IsCloudToken(token))
        return {CloudReply::kUnauthorized, "An account's token is needed."};
    const std::optional<CloudRequest> request = CloudRequest::FromJson(body);
    if (!request)
        return {CloudReply::kMalformed, "The request is malformed."};

    try {
        const std::string tokenHash = Sha256(token);
        for (int attempt = 0; attempt < kMostAttempts; ++attempt)
            if (std::optional<CloudReply> reply = Attempt(tokenHash, *request, address))
                return std::move(*reply);
    } catch (const std::exception& error) {
        LogWarning("A cloud save could not be served: {}", error.what());
    }
    return {CloudReply::kUnavailable, "Try again later."};
}

std::optional<CloudReply> CloudService::Attempt(const std::string& tokenHash, const CloudRequest& request,
                                                std::uint32_t address) {
    const CloudDatabase::Row row = database->Read(tokenHash);
    Account account = Account::From(row);

    CloudVersion storedAs = account.StoredAs(request);
    if (storedAs == 0 && !request.writes.empty() && account.IsAsSeenBy(request)) {
        storedAs = row.version + 1;
        account.Store(request, storedAs);
        if (!account.IsWithinLimits())
            return CloudReply{CloudReply::kTooLarge, "The account would hold too much."};
        if (row.version == 0)
            if (std::optional<CloudReply> refusal = RefusalOfNewAccount(address))
                return refusal;
        if (!database->Advance(tokenHash, {storedAs, account.ToJson()}))
            return std::nullopt;
    }
    return CloudReply{CloudReply::kOk,
                      CloudAnswer{request.id, storedAs, std::move(account.entries)}.ToJson()};
}

std::optional<CloudReply> CloudService::RefusalOfNewAccount(std::uint32_t address) {
    const double now = MonotonicSeconds();
    const double rate = limits.newPerAddressPerHour / kSecondsPerHour;
    const std::scoped_lock lock(allowancesMutex);
    if (allowances.size() >= kMostAddressesRemembered)
        std::erase_if(allowances, [&](const auto& entry) {
            return entry.second.accounts + (now - entry.second.at) * rate >= limits.newPerAddressPerHour;
        });
    Allowance& allowance = allowances.try_emplace(address, limits.newPerAddressPerHour, now).first->second;
    allowance.accounts =
        std::min(allowance.accounts + (now - allowance.at) * rate, limits.newPerAddressPerHour);
    allowance.at = now;
    if (allowance.accounts < 1)
        return CloudReply{CloudReply::kTooManyRequests,
                          "Too many new accounts from this address. Try later."};
    // Servers that share a store may each let one more in while they count; that is as close as it needs.
    if (database->CountAccounts() >= limits.most)
        return CloudReply{CloudReply::kStoreFull, "The store holds all the accounts that it may."};
    allowance.accounts -= 1;
    return std::nullopt;
}

} // namespace drennholt
