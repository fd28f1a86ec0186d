/*
 * Merges a device's values with the cloud's by comparing both with `synchronized`, the base they
 * last shared. NextRequest turns the local differences into writes and holds on to them until Take
 * receives the answer. Take moves the base past the writes that were stored, lays the remaining
 * local changes over the cloud's entries and returns the conflicts. ToJson and FromJson carry all
 * of this, the unanswered request included, across a restart.
 */
#include "platform/cloud/CloudCache.h"

#include "net/cloud/CloudJson.h"
#include "net/cloud/CloudToken.h"

namespace drennholt {

using namespace cloud_json;

namespace {

std::optional<CloudValue> ValueOf(const CloudEntries& entries, std::string_view key) {
    const auto found = entries.find(key);
    return found == entries.end() ? std::nullopt : std::optional(found->second.value);
}

} // namespace

std::optional<CloudCache> CloudCache::FromJson(std::string_view text) {
    return Parse(text, [](const Json& json) {
        CloudCache cache;
        cache.owner = json.at("owner").get<std::string>();
        // BelongTo sets the owner and the device id together, so a cache without an owner has no
        // id to check.
        if (!cache.owner.empty())
            cache.device = ReadId(json.at("device"));
        cache.synchronized = ReadEntries(json.at("synchronized"));
        for (const auto& [key, value] : json.at("values").get_ref<const Json::object_t&>())
            cache.values[key] = ReadValue(value);
        if (json.contains("unanswered"))
            cache.unanswered = ReadRequest(json["unanswered"]);
        return cache;
    });
}

std::string CloudCache::ToJson() const {
    Json json{{"owner", owner},
              {"device", device},
              {"synchronized", Write(synchronized)},
              {"values", Json::object()}};
    for (const auto& [key, value] : values)
        json["values"][key] = Write(value);
    if (unanswered)
        json["unanswered"] = Write(*unanswered);
    return json.dump();
}

bool CloudCache::BelongTo(const std::string& newOwner) {
    if (owner == newOwner)
        return false;
    owner = newOwner;
    device = NewCloudId();
    synchronized.clear();
    unanswered.reset();
    return true;
}

// Compares in both directions: a value that differs from the base is a write, and a base key no
// longer among the values is a removal, written without a value. Each carries the version it was
// based on.
std::vector<CloudWrite> CloudCache::PendingWrites() const {
    std::vector<CloudWrite> writes;
    for (const auto& [key, value] : values)
        if (ValueOf(synchronized, key) != value)
            writes.push_back({key, value, VersionOf(synchronized, key)});
    for (const auto& [key, entry] : synchronized)
        if (!values.contains(key))
            writes.push_back({key, std::nullopt, entry.version});
    return writes;
}

CloudRequest CloudCache::NextRequest() {
    if (unanswered)
        return *unanswered;
    CloudRequest request{device, NewCloudId(), PendingWrites()};
    // A request without writes only fetches, so it is not kept and the next one gets a new id.
    if (!request.writes.empty())
        unanswered = request;
    return request;
}

CloudConflicts CloudCache::Take(const CloudAnswer& answer) {
    // Has to come before PendingWrites, so that only changes made since the request still count.
    // If 7 was sent and stored, and the value was set to 8 meanwhile, the base becomes 7 and only
    // the 8 is pending.
    if (unanswered && answer.storedAs != 0)
        ApplyWrites(synchronized, unanswered->writes, answer.storedAs);
    unanswered.reset();

    // The cloud's values first, and then whatever was changed here on top of them.
    const std::vector<CloudWrite> pending = PendingWrites();
    values.clear();
    for (const auto& [key, entry] : answer.entries)
        values[key] = entry.value;

    CloudConflicts conflicts;
    for (const auto& [key, cached, seen] : pending) {
        const std::optional<CloudValue> cloud = ValueOf(answer.entries, key);
        const std::optional<CloudValue> base = ValueOf(synchronized, key);
        // Take a base of 5. With 7 here and 5 in the cloud, 7 stays without a conflict; with 9 in
        // the cloud, 7 stays and the conflict is 9, 7, 5. If the key was removed here, it goes
        // when the cloud has 5 and comes back as 9 when the cloud has 9.
        const bool changedInCloud = cloud != base;
        if (cached)
            values[key] = *cached;
        else if (!changedInCloud)
            values.erase(key);
        // Both sides may have come to the same value by different changes, such as two rewards of the same
        // size. Only without a common value to tell by does that count as agreeing.
        if (changedInCloud && cloud && cached && (cloud != cached || base))
            conflicts[key] = {*cloud, *cached, base};
    }
    // Replaced only after the loop, which still needs the old base. Local values that were kept
    // now differ from the new one, and so go out with the next request.
    synchronized = answer.entries;
    return conflicts;
}

} // namespace drennholt
