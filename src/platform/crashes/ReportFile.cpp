/*
 * Builds a report's path in a fixed buffer, then opens and writes the file with direct system
 * calls.
 */
#include "platform/crashes/ReportFile.h"

#include "engine/core/Utc.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace drennholt {

ReportFile::ReportFile(std::string_view folder, std::string_view kind) : path(folder) {
    if (folder.empty())
        return;
    // The result is ignored because the folder may exist already; if it cannot be made, the open
    // below fails.
    mkdir(path.CString(), S_IRWXU);

    // The system's clock, since a device's cannot be trusted from a signal handler.
    const UtcDate now = ToDate(SystemUtcNow());
    path << "/" << kind << "-";
    path.AppendNumber(now.year).AppendNumber(now.month, 10, 2).AppendNumber(now.day, 10, 2) << "-";
    path.AppendNumber(now.hour, 10, 2).AppendNumber(now.minute, 10, 2).AppendNumber(now.second, 10, 2) << "-";
    path.AppendNumber(getpid()) << ".txt";
    // Appending keeps the earlier text when one process opens the same kind twice within a second.
    descriptor = open(path.CString(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, S_IRUSR | S_IWUSR);
}

ReportFile::~ReportFile() {
    if (IsOpen())
        close(descriptor);
}

const ReportFile& ReportFile::operator<<(std::string_view text) const {
    // A write may take only part of the text, so the rest is tried again.
    while (IsOpen() && !text.empty()) {
        const ssize_t written = write(descriptor, text.data(), text.size());
        if (written > 0)
            text.remove_prefix(written);
        else if (errno != EINTR)
            break;
    }
    return *this;
}

} // namespace drennholt
