#pragma once

#include "engine/core/Files.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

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
    /// Loads from the current device's profile folder. A damaged file is put aside. Of one that holds an
    /// object, whatever can be read is used; of one that does not, or of a missing file, the save before it.
    Preferences();

    bool Has(std::string_view key) const { return values.contains(key); }
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    /// As `GetString` with an empty fallback, without a copy; good until the next write.
    std::string_view ViewString(std::string_view key) const;

    void SetInt(std::string_view key, int value);
    /// Refuses, with a warning, a value that is not finite.
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void Remove(std::string_view key);

    bool HasUnsavedChanges() const { return unsaved; }

    /// On the disk, whole, when this returns true. On failure it logs an error, the old save stays, and the
    /// changes wait for the next attempt.
    bool Save();
    /// Since the last save that failed, none has reached the disk.
    bool IsFailingToSave() const { return isFailingToSave; }
    /// With true when a save fails after one that did not, and with false when one succeeds again.
    Signal<bool> failingToSaveChanged;

    using Value = std::variant<int, float, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;

private:
    void Load();
    void Recover(std::string_view whatIsWrong);
    void SetFailingToSave(bool failing);
    void Set(std::string_view key, Value value);
    template <class T>
    const T* Find(std::string_view key) const;

    Path folder;
    Values values;
    bool unsaved = false;
    bool fileIsDamaged = false;
    bool isFailingToSave = false;
};

/// The current device's.
Preferences& Prefs();

} // namespace drennholt
