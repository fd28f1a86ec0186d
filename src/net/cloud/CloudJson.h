#pragma once

#include "net/cloud/CloudMessages.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

// The pieces that the messages, the server's records and the device's cache are all made of. JSON is slow to
// compile, so no other header includes this one.

namespace drennholt::cloud_json {

using Json = nlohmann::json;

// These throw for what is not well formed; `Parse` catches it.
CloudValue ReadValue(const Json& json);
CloudVersion ReadVersion(const Json& json);
std::string ReadId(const Json& json);
CloudEntries ReadEntries(const Json& json);
CloudRequest ReadRequest(const Json& json);

Json Write(const CloudValue& value);
Json Write(const CloudEntries& entries);
Json Write(const CloudRequest& request);

/// What `read` makes of the text's JSON; none if it is not JSON or `read` finds fault with it.
template <class Read>
std::optional<std::invoke_result_t<Read, const Json&>> Parse(std::string_view text, Read read) {
    try {
        return read(Json::parse(text));
    } catch (const Json::exception&) {
        return std::nullopt;
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

} // namespace drennholt::cloud_json
