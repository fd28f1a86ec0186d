#pragma once

#include <string>
#include <string_view>

namespace drennholt {

struct CloudUrl {
    /// Reads "https://HOST[:PORT][/PATH]", or the same with "http" when the host is this machine. Throws
    /// `std::invalid_argument`, with a message for whoever typed it.
    static CloudUrl Parse(std::string_view text);

    /// "https://example.org:443"
    std::string origin;
    /// For a server behind a proxy. Empty, or with a slash at its start and none at its end.
    std::string path;
};

} // namespace drennholt
