/*
 * Creates a uniquely named folder under the system's temporary directory, and deletes it on
 * destruction.
 */
#include "support/TempFolder.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace drennholt {

namespace {

Path MakeFolder() {
    std::string name = std::filesystem::temp_directory_path() / "drennholt-test-XXXXXX";
    if (!mkdtemp(name.data()))
        throw std::system_error(errno, std::generic_category(), name);
    return name;
}

} // namespace

TempFolder::TempFolder() : path(MakeFolder()) {}

TempFolder::~TempFolder() {
    // With an error code, a failed removal does not throw from the destructor.
    std::error_code ignored;
    remove_all(path, ignored);
}

} // namespace drennholt
