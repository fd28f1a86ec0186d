#pragma once

#include "platform/crashes/FixedText.h"

#include <string_view>

namespace drennholt {

/// An open file under crashes/, named for the moment and the process. All of it is safe in a signal handler.
class ReportFile {
public:
    /// `kind` begins the name. A file that cannot be made swallows what it is given.
    ReportFile(std::string_view folder, std::string_view kind);
    ReportFile(const ReportFile&) = delete;
    ~ReportFile();

    bool IsOpen() const { return descriptor >= 0; }
    int Descriptor() const { return descriptor; }
    std::string_view Name() const { return path.View(); }

    const ReportFile& operator<<(std::string_view text) const;

private:
    FixedText<4096> path;
    int descriptor = -1;
};

} // namespace drennholt
