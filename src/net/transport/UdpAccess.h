#pragma once

#include "net/transport/RelayLink.h"
#include "net/transport/ServerAddress.h"

namespace drennholt {

/// Reaches real servers. A link looks up its host name in the background, and keeps itself alive for up to
/// `protocol::kLongestStall` while no frames are run.
class UdpAccess final : public RelayAccess {
public:
    explicit UdpAccess(ServerDirectory directory) : directory(std::move(directory)) {}

    std::unique_ptr<RelayLink> Connect(const std::string& region) override;
    std::string DefaultRegion() const override { return directory.defaultRegion; }

private:
    ServerDirectory directory;
};

} // namespace drennholt
