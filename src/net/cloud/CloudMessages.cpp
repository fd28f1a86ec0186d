/*
 * Turns the cloud messages into JSON and back, and carries writes out on a set of entries. The
 * readers are built from one another and throw at the first malformed piece. `FromJson` runs them
 * through `Parse`, so a caller gets a complete message or none.
 */
#include "net/cloud/CloudMessages.h"

#include "net/cloud/CloudJson.h"
#include "net/cloud/CloudToken.h"

#include <limits>
#include <set>

namespace drennholt {

namespace cloud_json {

namespace {

void Require(bool wellFormed) {
    if (!wellFormed)
        throw std::invalid_argument("malformed");
}

std::int64_t ReadInteger(const Json& json) {
    constexpr std::uint64_t kLargest = std::numeric_limits<std::int64_t>::max();
    // The library keeps a parsed non-negative number as unsigned, and one past the signed range
    // would turn negative when read: 9223372036854775808 is refused here. So is 1.0, which is a
    // float.
    Require(json.is_number_unsigned() ? json.get<std::uint64_t>() <= kLargest : json.is_number_integer());
    return json.get<std::int64_t>();
}

std::string CheckKey(std::string key) {
    // Counts bytes, not characters: 32 two-byte letters fill a key.
    Require(!key.empty() && key.size() <= kMostCloudKeyBytes);
    return key;
}

CloudWrite ReadWrite(const Json& json) {
    // A null value is a removal, but the member must be there: `at` throws when it is missing.
    const Json& value = json.at("value");
    return {CheckKey(json.at("key").get<std::string>()),
            value.is_null() ? std::nullopt : std::optional(ReadValue(value)), ReadVersion(json.at("seen"))};
}

} // namespace

CloudValue ReadValue(const Json& json) {
    if (json.is_boolean())
        return json.get<bool>();
    if (json.is_string())
        return json.get<std::string>();
    return ReadInteger(json);
}

CloudVersion ReadVersion(const Json& json) {
    const CloudVersion version = ReadInteger(json);
    Require(version >= 0);
    return version;
}

std::string ReadId(const Json& json) {
    auto id = json.get<std::string>();
    Require(IsCloudId(id));
    return id;
}

CloudEntries ReadEntries(const Json& json) {
    CloudEntries entries;
    for (const auto& [key, entry] : json.get_ref<const Json::object_t&>())
        entries[CheckKey(key)] = {ReadValue(entry.at("value")), ReadVersion(entry.at("version"))};
    return entries;
}

CloudRequest ReadRequest(const Json& json) {
    CloudRequest request{ReadId(json.at("device")), ReadId(json.at("id"))};
    std::set<std::string> keys;
    for (const Json& write : json.at("writes").get_ref<const Json::array_t&>()) {
        request.writes.push_back(ReadWrite(write));
        // A key may be written once in a request. `insert` reports false for a repeated one, and
        // the whole request is refused.
        Require(keys.insert(request.writes.back().key).second);
    }
    return request;
}

Json Write(const CloudValue& value) {
    return std::visit([](const auto& held) { return Json(held); }, value);
}

Json Write(const CloudEntries& entries) {
    // Starts as an object, so that no entries become `{}`. A default `Json` is null, which
    // `ReadEntries` would refuse.
    Json json = Json::object();
    for (const auto& [key, entry] : entries)
        json[key] = {{"value", Write(entry.value)}, {"version", entry.version}};
    return json;
}

Json Write(const CloudRequest& request) {
    Json writes = Json::array();
    for (const auto& [key, value, seen] : request.writes)
        writes.push_back({{"key", key}, {"value", value ? Write(*value) : Json()}, {"seen", seen}});
    return {{"device", request.device}, {"id", request.id}, {"writes", std::move(writes)}};
}

} // namespace cloud_json

using namespace cloud_json;

std::optional<CloudRequest> CloudRequest::FromJson(std::string_view text) {
    return Parse(text, ReadRequest);
}

std::string CloudRequest::ToJson() const {
    return Write(*this).dump();
}

std::optional<CloudAnswer> CloudAnswer::FromJson(std::string_view text) {
    return Parse(text, [](const Json& json) {
        return CloudAnswer{ReadId(json.at("requestId")), ReadVersion(json.at("storedAs")),
                           ReadEntries(json.at("entries"))};
    });
}

std::string CloudAnswer::ToJson() const {
    return Json{{"requestId", requestId}, {"storedAs", storedAs}, {"entries", Write(entries)}}.dump();
}

void ApplyWrites(CloudEntries& entries, const std::vector<CloudWrite>& writes, CloudVersion version) {
    // The entries stored here share one version. Removing a key that is not there changes nothing.
    for (const CloudWrite& write : writes)
        if (write.value)
            entries[write.key] = {*write.value, version};
        else
            entries.erase(write.key);
}

} // namespace drennholt
