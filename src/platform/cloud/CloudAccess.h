#pragma once

#include "net/cloud/CloudMessages.h"

#include <future>
#include <string>

namespace drennholt {

/// A device's way to the cloud's server, handed in with `Device::Provide`. Without one the cloud is
/// unavailable.
class CloudAccess {
public:
    virtual ~CloudAccess() = default;

    /// Tells one server from another.
    virtual std::string Address() const = 0;
    /// Returns at once. Not to be called again until the reply is ready.
    virtual std::future<CloudReply> Send(std::string token, std::string body) = 0;
};

} // namespace drennholt
