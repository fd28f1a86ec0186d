#pragma once

#include <string>

namespace drennholt {

/// A device's service. This one keeps to itself; a window provides the system's in its place.
class Clipboard {
public:
    virtual ~Clipboard() = default;

    virtual std::string Read() const { return content; }
    virtual void Write(const std::string& text) { content = text; }

private:
    std::string content;
};

} // namespace drennholt
