#pragma once

#include "engine/scene/Singleton.h"

#include <exception>
#include <string>
#include <string_view>

namespace drennholt {

/// Starts the crash reporter and analytics, and is how the game tells the crash reporter anything. The static
/// operations may be called at any time and never throw: before the start-up has ended they wait their turn,
/// and after a failed one they are dropped.
class FirebaseStarter : public Component, public Singleton<FirebaseStarter> {
public:
    static bool HasInstance() { return instance() != nullptr; }
    static bool IsReady();
    /// Ready or failed.
    static bool HasFinishedInitializing();
    static bool IsCollectionEnabled();
    /// Empty unless the last start-up failed.
    static const std::string& LastInitializationError();

    /// The key is trimmed and lower-cased, and a blank one ignored. The value is cut to 128 UTF-16 units.
    static void SetCustomKey(std::string_view key, std::string_view value);
    // Without this one, a literal would be taken for a flag.
    static void SetCustomKey(std::string_view key, const char* value);
    static void SetCustomKey(std::string_view key, int value);
    static void SetCustomKey(std::string_view key, bool value);
    /// With at most three decimals.
    static void SetCustomKey(std::string_view key, float value);

    /// Trimmed and cut to 512 UTF-16 units; a blank one is ignored.
    static void LogBreadcrumb(std::string_view message);
    /// For an exception that the game survives.
    static void RecordException(const std::exception& exception);
    static void SetUserId(std::string_view userId);

    /// Call when the player's name or skin has changed.
    static void RefreshPlayerContextFromPrefs();

    /// Any other build always collects.
    bool enableCollectionInDevelopmentBuilds = true;
    bool reportUncaughtManagedExceptionsAsFatal = true;
    bool verboseLogging = true;

private:
    void OnCreate() override;

    void BeginInitializationIfNeeded();
    Routine Initialize();
    bool ResolveCollectionEnabled() const;
    void LogToConsole(std::string_view line) const;

    void OnSceneLoaded(const std::string& scene);
    void OnLowMemory();
};

} // namespace drennholt
