#pragma once

#include "engine/core/Files.h"

namespace drennholt {

/// An empty folder that goes, with all that is in it, when this does.
class TempFolder {
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    ~TempFolder();

    Path operator/(const Path& name) const { return path / name; }

    const Path path;
};

} // namespace drennholt
