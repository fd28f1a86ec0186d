#include "platform/crashes/CrashReporter.h"

#include "engine/scene/Device.h"

#include <unistd.h>

namespace drennholt {

CrashReporter::CrashReporter() {
    if (const Path& profile = Device::Current().ProfileFolder(); !profile.empty())
        folder = std::filesystem::absolute(profile / "crashes");
}

CrashReporter::~CrashReporter() {
    if (context->collectionEnabled && context->HasExceptions())
        context->WriteTo(ReportFile(folder.native(), "non-fatal"), "the game went on after an exception",
                         false);
}

CrashReporter::Status CrashReporter::CheckDependencies() const {
    if (folder.empty())
        return Status::Available;
    // The folder is made by the first report, so that a profile that never crashed has none.
    const Path nearest = exists(folder) ? folder : folder.parent_path();
    return is_directory(nearest) && access(nearest.c_str(), W_OK) == 0 ? Status::Available
                                                                       : Status::FolderUnusable;
}

} // namespace drennholt
