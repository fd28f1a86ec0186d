/*
 * Serves the cloud's keys from a cached copy and synchronises it one request at a time.
 * Synchronize only raises a flag. Update, connected to the NetworkReceive stage, polls the awaited
 * reply or, with none awaited, lets Begin sign in, save and send. Finish merges the answer into
 * the cache and reports conflicts before Update signals completion. Keep puts the cache into the
 * preferences, but leaves saving them to Begin or the caller.
 */
#include "platform/cloud/CloudStore.h"

#include "engine/core/Text.h"
#include "engine/scene/Device.h"
#include "platform/cloud/CloudAccess.h"
#include "platform/preferences/Preferences.h"

#include <chrono>

namespace drennholt {

namespace {

constexpr std::string_view kCachePrefKey = "CloudCache";

std::string DescribeFailure(const CloudReply& reply) {
    if (reply.status == CloudReply::kNoAnswer)
        return reply.body;
    // A status of kOk gets here when the body does not parse or answers another request.
    if (reply.status == CloudReply::kOk)
        return "the server's answer is garbled";
    return fmt::format("the server answered with status {}", reply.status);
}

} // namespace

CloudStore::CloudStore() {
    // Has is asked only when nothing could be read, so a first start, without the key, begins
    // empty and draws no warning.
    if (std::optional<CloudCache> saved = CloudCache::FromJson(Prefs().GetString(kCachePrefKey)))
        cache = std::move(*saved);
    else if (Prefs().Has(kCachePrefKey))
        LogWarning("The cached copy of the cloud save is damaged, and begins anew.");
    Device::Current().On(Stage::NetworkReceive).Connect(this, &CloudStore::Update);
}

bool CloudStore::IsAvailable() {
    return Device::Current().Find<CloudAccess>() != nullptr;
}

void CloudStore::Set(std::string_view key, CloudValue value) {
    // Keep writes the value as JSON, which has to be valid UTF-8. Cleaning it before the
    // comparison below also means that setting the same faulty text twice is one change.
    if (auto* text = std::get_if<std::string>(&value))
        *text = DropInvalidUtf8(*text);
    const auto [entry, isNew] = cache.values.try_emplace(std::string(key), value);
    // A new key already has its value from try_emplace. For an old one, the exchange stores the
    // new value and yields the former, so an equal value skips Keep.
    if (isNew || std::exchange(entry->second, value) != value)
        Keep();
}

void CloudStore::Remove(std::string_view key) {
    if (cache.values.erase(std::string(key)) > 0)
        Keep();
}

void CloudStore::Keep() const {
    Prefs().SetString(kCachePrefKey, cache.ToJson());
}

// Only `Update` begins one: it saves the preferences, and a caller may be half way through changing them.
void CloudStore::Synchronize() {
    isRequested = IsAvailable();
}

void CloudStore::Update() {
    if (awaitedReply.valid()) {
        // Waiting zero seconds only polls, so the frame is not held up. `get` then leaves the
        // future invalid, which lets a later Update begin another request.
        if (awaitedReply.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            synchronizeCompleted(Finish(awaitedReply.get()));
    } else if (std::exchange(isRequested, false)) {
        Begin();
    }
}

void CloudStore::Begin() {
    CloudAccess& access = *Device::Current().Find<CloudAccess>();
    // Once opened, the account is kept. A failed SignIn leaves it empty, so the next Synchronize
    // tries again.
    if (!account && !SignIn(access.Address())) {
        synchronizeCompleted(false);
        return;
    }

    const CloudRequest request = cache.NextRequest();
    // NextRequest may have just stored an unanswered request in the cache. It must be in the
    // preferences before the Save below, so that a restart sends the same id and writes again.
    Keep();
    // The disk hears of a write before the server does. Were the game killed with only the server knowing,
    // the next start would take its own write for another device's, and merge it with itself.
    if (!request.writes.empty() && !Prefs().Save()) {
        synchronizeCompleted(false);
        return;
    }
    awaitedRequestId = request.id;
    awaitedReply = access.Send(account->token, request.ToJson());
}

bool CloudStore::SignIn(const std::string& server) {
    try {
        account = CloudAccount::Open(Device::Current().ProfileFolder());
    } catch (const std::runtime_error& error) {
        userChanged({}, error.what());
        return false;
    }
    if (cache.BelongTo(fmt::format("{} at {}", account->UserId(), server)))
        userChanged(account->UserId(), std::nullopt);
    return true;
}

bool CloudStore::Finish(const CloudReply& reply) {
    const std::optional<CloudAnswer> answer =
        reply.status == CloudReply::kOk ? CloudAnswer::FromJson(reply.body) : std::nullopt;
    if (!answer || answer->requestId != awaitedRequestId) {
        LogWarning("The cloud save could not be synchronised: {}.", DescribeFailure(reply));
        // Sent again, it would be refused again, and hold up the changes that make room.
        if (reply.status == CloudReply::kTooLarge)
            cache.ForgetRequest();
        Keep();
        return false;
    }

    using enum CloudChangeReason;
    // Read before Take replaces the base; afterwards a first synchronisation that brought entries
    // would pass for a ServerChange.
    const CloudChangeReason reason = cache.HasSynchronized() ? ServerChange : InitialSyncChange;
    conflicts = cache.Take(*answer);
    Keep();
    ReportConflicts(reason);
    return true;
}

// Receivers look up the details through Conflict while the signal runs, so `conflicts` is cleared
// only after it. The keys go out as a list of their own.
void CloudStore::ReportConflicts(CloudChangeReason reason) {
    std::vector<std::string> keys;
    for (const auto& [key, conflict] : conflicts)
        keys.push_back(key);
    if (!keys.empty())
        savedDataChanged(reason, keys);
    conflicts.clear();
}

CloudStore& Cloud() {
    return Service<CloudStore>();
}

} // namespace drennholt
