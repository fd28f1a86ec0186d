#pragma once

#include "engine/core/Files.h"
#include "engine/core/Ref.h"

#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace drennholt {

/// The profile's integers, reals and texts, kept in preferences.json. A write changes memory only, until
/// `Save`, or until the app is paused or quits. A key that holds another kind reads as missing, except that
/// an integer can be read as a real.
class Preferences : public Referable {
public:
    /// Loads from the current device's profile folder. A damaged file is put aside, and the save before it
    /// used.
    Preferences();

    bool Has(std::string_view key) const { return values.contains(key); }
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;

    void SetInt(std::string_view key, int value);
    /// Refuses, with a warning, a value that is not finite.
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void Remove(std::string_view key);

    bool HasUnsavedChanges() const { return unsaved; }

    /// On the disk, whole, when this returns true. On failure it logs an error, the old save stays, and the
    /// changes wait for the next attempt.
    bool Save();

    using Value = std::variant<int, float, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;

private:
    void Load();
    void Recover();
    void Set(std::string_view key, Value value);
    template <class T>
    const T* Find(std::string_view key) const;

    Path folder;
    Values values;
    bool unsaved = false;
    bool fileIsDamaged = false;
};

/// The current device's.
Preferences& Prefs();

} // namespace drennholt
