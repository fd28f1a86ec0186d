/*
 * Turns a cloud record into JSON text and back. ReadRecord starts from a default record and sends
 * each listed field to the ReadField overload for its type, while WriteRecord walks the same list
 * over a record it leaves unchanged. An exception while reading ends in a warning and no record,
 * so a caller never gets one that is half filled.
 */
#pragma once

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "game/career/CareerJson.h"

// A record lists its fields once, in a function that calls `visit(name, field)` for each in order; reading
// and writing both follow that list.

namespace drennholt::career_json {

template <class T>
void ReadField(const JsonIn& json, const char* name, T& field) {
    field = Member<T>(json, name, field);
}

inline void ReadField(const JsonIn& json, const char* name, int& field) {
    field = IntMember(json, name, field);
}

inline void ReadField(const JsonIn& json, const char* name, std::vector<int>& field) {
    field = ListMember(json, name, [name](const JsonIn& entry) {
        // An entry such as 2.5 or "3" throws rather than being rounded or converted.
        if (!entry.is_number_integer())
            throw ContractJsonError(fmt::format("\"{}\" holds more than whole numbers", name));
        return SaturateToInt(entry.get<std::int64_t>());
    });
}

template <class Record, class ForEachField>
std::optional<Record> ReadRecord(std::string_view text, ForEachField forEachField) {
    // A key without a value reads as blank, so this returns before the parser can throw and cause
    // a warning.
    if (IsBlank(text))
        return std::nullopt;
    try {
        const JsonIn json = JsonIn::parse(text);
        Record record;
        forEachField(record, [&](const char* name, auto& field) { ReadField(json, name, field); });
        return record;
    } catch (const std::exception& error) {
        LogWarning("CloudSaveManager: Could not parse {} cloud save. {}", Record::kLogName, error.what());
        return std::nullopt;
    }
}

template <class Record, class ForEachField>
std::string WriteRecord(const Record& record, ForEachField forEachField) {
    JsonOut json;
    forEachField(record, [&](const char* name, const auto& field) { json[name] = field; });
    return json.dump();
}

} // namespace drennholt::career_json
