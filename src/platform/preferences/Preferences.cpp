/*
 * Holds the preferences in a map and moves them to and from a JSON file, with the save before it
 * kept alongside. The constructor loads, turning to that previous save when the main file is
 * missing or holds no object, then arranges to save on pause and on quit if `unsaved` is set.
 * Setters touch only the map and that flag. `fileIsDamaged` carries what loading found to `Save`,
 * so that a bad file does not replace the good previous one.
 */
#include "platform/preferences/Preferences.h"

#include "engine/core/Text.h"
#include "engine/scene/Device.h"

#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include <system_error>

namespace drennholt {

namespace {

constexpr std::string_view kSaveFile = "preferences.json";
constexpr std::string_view kPreviousFile = "preferences.previous.json";

// Null, booleans, arrays and objects give nothing, and `ReadValues` then lists their keys as
// unreadable.
std::optional<Preferences::Value> ToValue(const nlohmann::json& json) {
    constexpr double kLargestReal = std::numeric_limits<float>::max();
    if (json.is_string())
        return json.get<std::string>();
    // Converting a double beyond the range of float is undefined, so 1e300 is first brought down
    // to the largest float.
    if (json.is_number_float())
        return static_cast<float>(std::clamp(json.get<double>(), -kLargestReal, kLargestReal));
    // Reals have returned above, so only integers get here: 3 becomes an int, while 3.0 stays a
    // float. The library writes a whole float with its ".0", so the kind survives a save.
    if (json.is_number())
        return RoundToInt(json.get<double>());
    return std::nullopt;
}

/// Starts with a character that no key of ours does.
constexpr std::string_view kUnreadableKeyMark = "\\u0000";

/// Whether the string that ends before `end` is a key, by the colon after it.
bool IsKey(std::string_view text, std::size_t end) {
    const std::size_t next = text.find_first_not_of(" \t\r\n", end);
    return next != std::string_view::npos && text[next] == ':';
}

/// The text with each string that is not valid UTF-8 made into one that costs no more than its own entry:
/// a value becomes null, which no preference holds, and a key one that begins with a null character. The
/// parser would refuse the whole file for either.
std::string ReplaceInvalidStrings(std::string_view text) {
    std::string readable;
    readable.reserve(text.size());
    // Numbers the replaced keys, since equal ones would merge into a single entry of the parsed
    // object.
    int unreadableKeys = 0;
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] != '"') {
            readable += text[at++];
            continue;
        }
        std::size_t end = at + 1;
        // A backslash takes the next character with it, so an escaped quote does not end the
        // string. That step of two can pass the end of a text that is cut short, which the `min`
        // below corrects.
        while (end < text.size() && text[end] != '"')
            end += text[end] == '\\' ? 2 : 1;
        end = std::min(end + 1, text.size());
        const std::string_view literal = text.substr(at, end - at);
        if (IsValidUtf8(literal))
            readable += literal;
        else if (IsKey(text, end))
            readable += fmt::format("\"{}{}\"", kUnreadableKeyMark, ++unreadableKeys);
        else
            readable += "null";
        at = end;
    }
    return readable;
}

struct ReadValuesResult {
    Preferences::Values values;
    /// Of the entries that could not be read, and were left out.
    std::vector<std::string> unreadableKeys;
};

/// None for a file that is missing or holds no object at all.
std::optional<ReadValuesResult> ReadValues(const Path& file) {
    // A missing file becomes an empty text. With exceptions turned off, text that does not parse
    // gives a discarded value, which is not an object, so both cases end in the same empty result.
    const std::string text = ReadFile(file).value_or("");
    const auto json = IsValidUtf8(text) ? nlohmann::json::parse(text, nullptr, false)
                                        : nlohmann::json::parse(ReplaceInvalidStrings(text), nullptr, false);
    if (!json.is_object())
        return std::nullopt;

    ReadValuesResult read;
    for (const auto& [key, stored] : json.items()) {
        std::optional<Preferences::Value> value = ToValue(stored);
        if (key.starts_with('\0'))
            read.unreadableKeys.emplace_back("a key that is not UTF-8");
        else if (!value)
            read.unreadableKeys.push_back(key);
        else
            read.values.emplace(key, std::move(*value));
    }
    return read;
}

std::string ToJson(const Preferences::Values& values) {
    auto json = nlohmann::json::object();
    for (const auto& [key, value] : values)
        std::visit([&](const auto& held) { json[key] = held; }, value);
    return json.dump(2) + "\n";
}

// Tries "preferences.damaged.json", then "preferences.damaged.2.json" and so on, so that a copy
// put aside earlier is not overwritten.
Path FreeNameForDamaged(const Path& folder) {
    Path name = folder / "preferences.damaged.json";
    for (int number = 2; exists(name); ++number)
        name = folder / fmt::format("preferences.damaged.{}.json", number);
    return name;
}

} // namespace

Preferences::Preferences() : folder(Device::Current().ProfileFolder()) {
    Load();

    const auto saveChanges = [this] {
        if (unsaved)
            Save();
    };
    Device::Current().quitting.Connect(this, saveChanges);
    Device::Current().pauseChanged.Connect(this, [saveChanges](bool paused) {
        if (paused)
            saveChanges();
    });
}

void Preferences::Load() {
    if (folder.empty())
        return;
    // Also for a link that leads nowhere.
    if (!exists(folder / kSaveFile)) {
        // With neither file there is nothing to recover: the profile starts empty, without a
        // warning.
        if (exists(folder / kPreviousFile))
            Recover("is missing");
        return;
    }
    std::optional<ReadValuesResult> saved = ReadValues(folder / kSaveFile);
    if (!saved) {
        Recover("is damaged");
        return;
    }
    values = std::move(saved->values);
    if (saved->unreadableKeys.empty())
        return;

    // What could be read is newer than the previous save, so it is kept, and the rest is lost.
    const Path aside = FreeNameForDamaged(folder);
    const bool keptAside = KeepFileAs(folder / kSaveFile, aside);
    LogWarning("{} is damaged{}. Only these entries are lost: {}.", (folder / kSaveFile).string(),
               keptAside ? fmt::format(", and is kept as {}", aside.filename().string()) : "",
               fmt::join(saved->unreadableKeys, ", "));
    // Saving now replaces the damaged file with the entries that were read. If that fails, both
    // flags stay set for the next attempt.
    fileIsDamaged = unsaved = true;
    Save();
}

void Preferences::Recover(std::string_view whatIsWrong) {
    const Path aside = FreeNameForDamaged(folder);
    // `Load` also comes here for a missing file, when there is nothing to put aside.
    const bool keptAside = exists(folder / kSaveFile) && KeepFileAs(folder / kSaveFile, aside);
    std::optional<ReadValuesResult> previous = ReadValues(folder / kPreviousFile);

    LogWarning("{} {}{}. {}", (folder / kSaveFile).string(), whatIsWrong,
               keptAside ? fmt::format(", and is kept as {}", aside.filename().string()) : "",
               previous ? "The previous save is used."
                        : "There is no previous save, so the profile starts anew.");
    // Without a usable previous save the values stay empty, and the save below writes an empty
    // object.
    if (previous)
        values = std::move(previous->values);
    fileIsDamaged = unsaved = true;
    Save();
}

bool Preferences::Save() {
    try {
        // A damaged file must never take the place of the good one before it.
        if (!folder.empty() && (unsaved || !exists(folder / kSaveFile)))
            WriteFileAtomically(folder / kSaveFile, ToJson(values),
                                fileIsDamaged ? Path() : folder / kPreviousFile);
    } catch (const std::system_error& error) {
        LogError("The profile could not be saved, and its last save stays as it was: {}", error.what());
        SetFailingToSave(true);
        return false;
    }
    // An exception skips this, so after a failed save the changes still count as unsaved and the
    // previous save is still protected.
    fileIsDamaged = unsaved = false;
    SetFailingToSave(false);
    return true;
}

void Preferences::SetFailingToSave(bool failing) {
    // The new state is stored before the signal goes out, so a listener that asks
    // `IsFailingToSave` gets the new answer. Two failures and then a success signal twice: true at
    // the first failure, false at the success.
    if (std::exchange(isFailingToSave, failing) != failing)
        failingToSaveChanged(failing);
}

template <class T>
const T* Preferences::Find(std::string_view key) const {
    const auto found = values.find(key);
    // `get_if` gives null for another kind, so callers see a missing key and a mismatched one
    // alike.
    return found == values.end() ? nullptr : std::get_if<T>(&found->second);
}

int Preferences::GetInt(std::string_view key, int fallback) const {
    const int* value = Find<int>(key);
    return value ? *value : fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback) const {
    if (const int* whole = Find<int>(key))
        return static_cast<float>(*whole);
    const float* value = Find<float>(key);
    return value ? *value : fallback;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
    const std::string* value = Find<std::string>(key);
    return value ? *value : std::string(fallback);
}

std::string_view Preferences::ViewString(std::string_view key) const {
    const std::string* value = Find<std::string>(key);
    return value ? std::string_view(*value) : std::string_view();
}

void Preferences::SetInt(std::string_view key, int value) {
    Set(key, value);
}

void Preferences::SetFloat(std::string_view key, float value) {
    // JSON has no infinity or NaN. The library would write null, which `ToValue` cannot read back.
    if (std::isfinite(value))
        Set(key, value);
    else
        LogWarning("The preference \"{}\" cannot be {}.", key, value);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    // `dump` throws on invalid UTF-8, and not a `std::system_error`, the one kind that `Save`
    // catches. Texts are therefore cleaned on the way in, as `Set` does with keys.
    Set(key, DropInvalidUtf8(value));
}

void Preferences::Set(std::string_view key, Value value) {
    const auto [entry, isNew] = values.try_emplace(DropInvalidUtf8(key));
    // A new entry starts as the variant's first kind, an int of 0. Without `isNew`, storing 0
    // under a new key would pass for no change.
    unsaved = unsaved || isNew || entry->second != value;
    entry->second = std::move(value);
}

void Preferences::Remove(std::string_view key) {
    // `erase` stands first because `||` would skip it once `unsaved` is true.
    unsaved = values.erase(std::string(key)) > 0 || unsaved;
}

Preferences& Prefs() {
    return Service<Preferences>();
}

} // namespace drennholt
