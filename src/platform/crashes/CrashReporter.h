#pragma once

#include "engine/core/Files.h"
#include "platform/crashes/CrashContext.h"

#include <memory>

namespace drennholt {

/// Keeps one device's keys and breadcrumbs for the `CrashHandler`. Exceptions that the game survived get a
/// report of their own when it quits. Reports stay in the profile's crashes/ folder. A device's service.
class CrashReporter {
public:
    enum class Status { Available, FolderUnusable };

    CrashReporter();
    ~CrashReporter();

    /// Whether a report could be written. A device that keeps nothing needs nothing. Throws
    /// `std::filesystem::filesystem_error` when the folder cannot even be looked at.
    Status CheckDependencies() const;

    CrashContext& Context() { return *context; }

private:
    friend class CrashHandler;

    Path folder;
    /// Shared with the handler, since the game may still crash while its services end.
    std::shared_ptr<CrashContext> context = std::make_shared<CrashContext>();
};

} // namespace drennholt
