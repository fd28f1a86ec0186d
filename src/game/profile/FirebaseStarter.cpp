/*
 * Brings up crash reporting and then analytics, and keeps the crash report's context current.
 * OnCreate launches the Initialize routine, which waits a frame, checks the dependencies, settles
 * collection, gathers the device and player context and opens both services. The static setters
 * may be called before that: through ExecuteWhenReady their work runs at once, waits in Startup's
 * queue, or is dropped after a failure. Scene loads and low-memory warnings later add fresh
 * context and events.
 */
#include "game/profile/FirebaseStarter.h"

#include "engine/core/EnumNames.h"
#include "engine/core/Program.h"
#include "engine/core/Text.h"
#include "game/profile/FirebasePlayerAnalytics.h"
#include "game/profile/PlayerNameValidator.h"
#include "game/profile/PlayerPrefsSaveScheduler.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/RandomId.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/crashes/CrashReporter.h"
#include "platform/preferences/Preferences.h"
#include "platform/system/OperatingSystem.h"

#include <fmt/format.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace drennholt {

namespace {

constexpr std::string_view kInstallationIdPrefKey = "CrashlyticsInstallationId";
constexpr std::size_t kMaxKeyValueLength = 128;
constexpr std::size_t kMaxLogLength = 512;
/// A load always replaces the whole scene.
constexpr std::string_view kSceneLoadMode = "Single";
constexpr std::string_view kGraphicsApi = "OpenGL ES 3.0";

enum class InitializationState { NotStarted, Initializing, Ready, Failed };
using Action = std::function<void(CrashContext&)>;

/// What is there before any starter, and stays after it.
struct Startup {
    // Goes from NotStarted to Initializing and ends as Ready or Failed. A new attempt may follow
    // Failed, but none follows Ready.
    InitializationState state = InitializationState::NotStarted;
    std::string lastInitializationError;
    bool crashlyticsCollectionEnabled = false;
    int lowMemoryEventCount = 0;
    std::vector<Action> pendingActions;
};

void Execute(const Action& action, std::string_view failure) {
    // A failing action costs one warning, and the ones queued after it still run. RecordException
    // is no option here, as it would come back through this function.
    try {
        action(Service<CrashReporter>().Context());
    } catch (const std::exception& error) {
        LogWarning("{}\n{}", failure, error.what());
    }
}

void ExecuteWhenReady(Action action) {
    Startup& startup = Service<Startup>();
    if (startup.state == InitializationState::Ready)
        Execute(action, "FirebaseStarter: Crashlytics action failed.");
    else if (startup.state != InitializationState::Failed)
        startup.pendingActions.push_back(std::move(action));
}

void FlushPendingActions() {
    for (const Action& action : std::exchange(Service<Startup>().pendingActions, {}))
        Execute(action, "FirebaseStarter: Failed to flush queued Crashlytics action.");
}

// An empty result means that start-up may go on. A bad status and a throwing check both come back
// as text for FailInitialization.
std::optional<std::string> FindDependencyProblem() {
    try {
        const CrashReporter::Status status = Service<CrashReporter>().CheckDependencies();
        if (status == CrashReporter::Status::Available)
            return std::nullopt;
        return fmt::format("Firebase dependencies unavailable: {}", EnumName(status));
    } catch (const std::exception& error) {
        return fmt::format("Firebase dependency check failed: {}", error.what());
    }
}

void FailInitialization(const std::string& problem) {
    Startup& startup = Service<Startup>();
    startup.lastInitializationError = problem;
    // With the state at Failed, new actions are dropped as well as the waiting ones. The problem
    // stays readable until another attempt clears it.
    startup.state = InitializationState::Failed;
    startup.pendingActions.clear();
    LogError("FirebaseStarter: {}", problem);
}

std::string GetOrCreateInstallationId() {
    // A stored id that is blank counts as missing. A new one is saved, so that later launches
    // report under the same id.
    std::string id = Trim(Prefs().GetString(kInstallationIdPrefKey));
    if (id.empty()) {
        id = RandomId();
        Prefs().SetString(kInstallationIdPrefKey, id);
        PlayerPrefsSaveScheduler::RequestSave();
    }
    return id;
}

void ApplyAndroidContext(const std::optional<AndroidBuild>& build) {
    if (!build) {
        LogWarning(
            "FirebaseStarter: Failed to collect Android device context.\nThis is not an Android device.");
        return;
    }
    // Works on a copy, since the build is const: {"arm64-v8a", ""} is reported as "arm64-v8a", and
    // a list of blanks as "unknown".
    std::vector<std::string> abis = build->supportedAbis;
    std::erase_if(abis, IsBlank);

    FirebaseStarter::SetCustomKey("android_brand", build->brand);
    FirebaseStarter::SetCustomKey("android_manufacturer", build->manufacturer);
    FirebaseStarter::SetCustomKey("android_device", build->device);
    FirebaseStarter::SetCustomKey("android_model", build->model);
    FirebaseStarter::SetCustomKey("android_release", build->release);
    FirebaseStarter::SetCustomKey("android_sdk_int", build->apiLevel);
    FirebaseStarter::SetCustomKey("android_supported_abis",
                                  abis.empty() ? "unknown" : fmt::to_string(fmt::join(abis, ",")));
}

void ApplyStartupContext() {
    // The state is still Initializing here, so these keys wait in the queue behind those set
    // earlier, and where a key repeats the later value is applied last.
    const SystemInfo& info = Service<OperatingSystem>().Info();
    FirebaseStarter::SetUserId(GetOrCreateInstallationId());
    FirebaseStarter::SetCustomKey("app_version", Version());
    FirebaseStarter::SetCustomKey("bundle_id", info.bundleId);
    // The engine is released with the game, and has no number of its own.
    FirebaseStarter::SetCustomKey("engine_version", Version());
    FirebaseStarter::SetCustomKey("platform", info.platform);
    FirebaseStarter::SetCustomKey("os_version", info.osVersion);
    FirebaseStarter::SetCustomKey("debug_build", info.isDevelopmentBuild);
    FirebaseStarter::SetCustomKey("quality_level", FirebasePlayerAnalytics::GetQualityName());
    FirebaseStarter::SetCustomKey("device_model", info.deviceModel);
    FirebaseStarter::SetCustomKey("device_name", info.deviceName);
    FirebaseStarter::SetCustomKey("processor_type", info.processorType);
    FirebaseStarter::SetCustomKey("system_memory_mb", info.memoryMegabytes);
    FirebaseStarter::SetCustomKey("graphics_api", kGraphicsApi);
    FirebaseStarter::SetCustomKey("current_scene", Scenes().ActiveName());
    ApplyAndroidContext(info.android);
    FirebaseStarter::RefreshPlayerContextFromPrefs();
}

} // namespace

bool FirebaseStarter::IsReady() {
    return Service<Startup>().state == InitializationState::Ready;
}

bool FirebaseStarter::HasFinishedInitializing() {
    return IsReady() || Service<Startup>().state == InitializationState::Failed;
}

bool FirebaseStarter::IsCollectionEnabled() {
    return Service<Startup>().crashlyticsCollectionEnabled;
}

const std::string& FirebaseStarter::LastInitializationError() {
    return Service<Startup>().lastInitializationError;
}

void FirebaseStarter::SetCustomKey(std::string_view key, std::string_view value) {
    // Name and value are copied into the closure, as the views may be gone when it runs. A blank
    // key is ignored, and an empty value becomes "unset".
    const std::string name = ToLower(Trim(key));
    const std::string text = LimitToUtf16Units(value, kMaxKeyValueLength);
    if (!name.empty())
        ExecuteWhenReady([=](CrashContext& context) { context.SetKey(name, text.empty() ? "unset" : text); });
}

// Without this overload a string literal would convert to bool rather than to string_view, and the
// bool version, which passes literals itself, would call itself without end.
void FirebaseStarter::SetCustomKey(std::string_view key, const char* value) {
    SetCustomKey(key, std::string_view(value ? value : ""));
}

void FirebaseStarter::SetCustomKey(std::string_view key, int value) {
    SetCustomKey(key, std::to_string(value));
}

void FirebaseStarter::SetCustomKey(std::string_view key, bool value) {
    SetCustomKey(key, value ? "true" : "false");
}

void FirebaseStarter::SetCustomKey(std::string_view key, float value) {
    std::string text = fmt::format("{:.3f}", value);
    // Stripping stops at the point: 2.500 becomes "2.5", while 10.000 becomes "10." and then "10".
    text.erase(text.find_last_not_of('0') + 1);
    if (text.ends_with('.'))
        text.pop_back();
    SetCustomKey(key, text);
}

void FirebaseStarter::LogBreadcrumb(std::string_view message) {
    if (const std::string line = LimitToUtf16Units(Trim(message), kMaxLogLength); !line.empty())
        ExecuteWhenReady([line](CrashContext& context) { context.AddBreadcrumb(line); });
}

void FirebaseStarter::RecordException(const std::exception& exception) {
    // The text is taken now because the exception may no longer exist when a queued action runs.
    const std::string description = LimitToUtf16Units(exception.what(), kMaxLogLength);
    ExecuteWhenReady([description](CrashContext& context) { context.AddException(description); });
}

void FirebaseStarter::SetUserId(std::string_view userId) {
    const std::string id = LimitToUtf16Units(SafeValue(userId, "anonymous"), kMaxKeyValueLength);
    // One action tells both services, so this id reaches analytics no sooner than crash reporting
    // is ready.
    ExecuteWhenReady([id](CrashContext& context) {
        context.SetUserId(id);
        Service<AnalyticsService>().SetUserId(id);
    });
}

void FirebaseStarter::RefreshPlayerContextFromPrefs() {
    // After a failed start, no installation id is created here and no properties go on to
    // analytics.
    if (Service<Startup>().state == InitializationState::Failed)
        return;
    SetUserId(GetOrCreateInstallationId());
    SetCustomKey("chosen_name", Prefs().GetInt(kChosenNamePrefKey) == 1);
    SetCustomKey("player_name", PlayerNameValidator::GetSavedDisplayName(""));
    SetCustomKey("current_skin", Trim(Prefs().GetString(kCurrentSkinPrefKey)));
    FirebasePlayerAnalytics::RefreshUserPropertiesFromPrefs();
}

void FirebaseStarter::OnCreate() {
    // Other instances must not connect, or each scene load and memory warning would be handled
    // more than once.
    if (!BecomeLastingInstance())
        return;
    Scenes().loaded.Connect(this, &FirebaseStarter::OnSceneLoaded);
    Service<OperatingSystem>().lowMemory.Connect(this, &FirebaseStarter::OnLowMemory);
    BeginInitializationIfNeeded();
}

void FirebaseStarter::BeginInitializationIfNeeded() {
    // A failed start may be tried again; one that is under way or has succeeded is left alone.
    const InitializationState state = Service<Startup>().state;
    if (state == InitializationState::NotStarted || state == InitializationState::Failed)
        StartRoutine(Initialize());
}

Routine FirebaseStarter::Initialize() {
    Startup& startup = Service<Startup>();
    startup.lastInitializationError.clear();
    // Set before the routine waits for the next frame, so a call made meanwhile starts no second
    // routine.
    startup.state = InitializationState::Initializing;
    LogToConsole("Checking Firebase dependencies.");

    // By then the first scene is in, and the services that the context describes exist.
    co_await NextFrame();
    if (const auto problem = FindDependencyProblem()) {
        FailInitialization(*problem);
        co_return;
    }

    const bool collecting = ResolveCollectionEnabled();
    startup.crashlyticsCollectionEnabled = collecting;
    CrashContext& context = Service<CrashReporter>().Context();
    // The collection flags are in place before the queue is flushed, so waiting actions run under
    // the resolved setting.
    context.collectionEnabled = collecting;
    context.uncaughtExceptionsAreFatal = collecting && reportUncaughtManagedExceptionsAsFatal;
    Service<AnalyticsService>().collectionEnabled = collecting;
    ApplyStartupContext();

    // Ready comes before the flush so that an action raised while flushing runs at once instead of
    // landing in a queue that this start does not empty again.
    startup.state = InitializationState::Ready;
    FlushPendingActions();
    // Comes after the flush, so the breadcrumbs left by replayed events follow the ones that were
    // waiting.
    FirebasePlayerAnalytics::MarkFirebaseReady(collecting);
    LogBreadcrumb("Crashlytics initialized.");
    LogBreadcrumb("Startup scene: " + Scenes().ActiveName());
    LogToConsole(fmt::format("Crashlytics ready. Collection enabled: {}", collecting ? "True" : "False"));
}

bool FirebaseStarter::ResolveCollectionEnabled() const {
    // Development builds collect only when the switch is on; other builds collect either way.
    return enableCollectionInDevelopmentBuilds || !Service<OperatingSystem>().Info().isDevelopmentBuild;
}

void FirebaseStarter::LogToConsole(std::string_view line) const {
    if (verboseLogging)
        LogInfo("FirebaseStarter: {}", line);
}

void FirebaseStarter::OnSceneLoaded(const std::string& scene) {
    SetCustomKey("current_scene", scene);
    SetCustomKey("scene_load_mode", kSceneLoadMode);
    // Reading the preferences again at each scene load picks up a name or skin changed since the
    // last one.
    RefreshPlayerContextFromPrefs();
    LogBreadcrumb("Scene loaded: " + scene);
    FirebasePlayerAnalytics::TrackSceneLoaded(scene, kSceneLoadMode);
}

void FirebaseStarter::OnLowMemory() {
    // Counted in Startup, so the number does not depend on which starter hears the warning. The
    // first one reports 1.
    const int count = ++Service<Startup>().lowMemoryEventCount;
    const std::string& scene = Scenes().ActiveName();
    SetCustomKey("low_memory_event_count", count);
    SetCustomKey("low_memory_scene", scene);
    LogBreadcrumb("Low memory warning in scene: " + scene);
    FirebasePlayerAnalytics::TrackLowMemory(scene, count);
}

} // namespace drennholt
