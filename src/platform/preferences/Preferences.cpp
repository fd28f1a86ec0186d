#include "platform/preferences/Preferences.h"

#include "engine/core/Text.h"
#include "engine/scene/Device.h"

#include <nlohmann/json.hpp>

#include <system_error>

namespace drennholt {

namespace {

constexpr std::string_view kSaveFile = "preferences.json";
constexpr std::string_view kPreviousFile = "preferences.previous.json";

std::optional<Preferences::Value> ToValue(const nlohmann::json& json) {
    constexpr double kLargestReal = std::numeric_limits<float>::max();
    if (json.is_string())
        return json.get<std::string>();
    if (json.is_number_float())
        return static_cast<float>(std::clamp(json.get<double>(), -kLargestReal, kLargestReal));
    if (json.is_number())
        return RoundToInt(json.get<double>());
    return std::nullopt;
}

std::optional<Preferences::Values> ReadValues(const Path& file) {
    const auto json = nlohmann::json::parse(ReadFile(file).value_or(""), nullptr, false);
    if (!json.is_object())
        return std::nullopt;

    Preferences::Values values;
    for (const auto& [key, stored] : json.items()) {
        std::optional<Preferences::Value> value = ToValue(stored);
        if (!value)
            return std::nullopt;
        values.emplace(key, std::move(*value));
    }
    return values;
}

std::string ToJson(const Preferences::Values& values) {
    auto json = nlohmann::json::object();
    for (const auto& [key, value] : values)
        std::visit([&](const auto& held) { json[key] = held; }, value);
    return json.dump(2) + "\n";
}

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
    if (folder.empty() || !exists(folder / kSaveFile))
        return;
    if (std::optional<Values> saved = ReadValues(folder / kSaveFile))
        values = std::move(*saved);
    else
        Recover();
}

void Preferences::Recover() {
    const Path aside = FreeNameForDamaged(folder);
    const bool keptAside = KeepFileAs(folder / kSaveFile, aside);
    std::optional<Values> previous = ReadValues(folder / kPreviousFile);

    LogWarning("{} is damaged{}. {}", (folder / kSaveFile).string(),
               keptAside ? fmt::format(", and is kept as {}", aside.filename().string()) : "",
               previous ? "The previous save is used."
                        : "There is no previous save, so the profile starts anew.");
    if (previous)
        values = std::move(*previous);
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
        return false;
    }
    fileIsDamaged = unsaved = false;
    return true;
}

template <class T>
const T* Preferences::Find(std::string_view key) const {
    const auto found = values.find(key);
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

void Preferences::SetInt(std::string_view key, int value) {
    Set(key, value);
}

void Preferences::SetFloat(std::string_view key, float value) {
    if (std::isfinite(value))
        Set(key, value);
    else
        LogWarning("The preference \"{}\" cannot be {}.", key, value);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    Set(key, DropInvalidUtf8(value));
}

void Preferences::Set(std::string_view key, Value value) {
    const auto [entry, isNew] = values.try_emplace(DropInvalidUtf8(key));
    unsaved = unsaved || isNew || entry->second != value;
    entry->second = std::move(value);
}

void Preferences::Remove(std::string_view key) {
    unsaved = values.erase(std::string(key)) > 0 || unsaved;
}

Preferences& Prefs() {
    return Service<Preferences>();
}

} // namespace drennholt
