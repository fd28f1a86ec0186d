#pragma once

#include "net/cloudhost/CloudService.h"
#include "platform/cloud/CloudAccess.h"
#include "support/TempFolder.h"

#include <functional>
#include <memory>

namespace drennholt {

/// The real service on a real database, in this process.
struct LocalCloud {
    TempFolder folder;
    CloudService service{CloudDatabase::OpenSqlite(folder.path)};
};

/// One device's line to a `LocalCloud`, on which anything can go wrong.
class LocalCloudLine : public CloudAccess {
public:
    enum class State {
        Up,
        Down,
        /// Requests arrive and are carried out.
        LosingAnswers,
        /// Requests are carried out, and the answer waits for `Release`.
        Holding,
    };

    explicit LocalCloudLine(LocalCloud& cloud) : cloud(cloud) {}

    std::string Address() const override { return "local"; }
    std::future<CloudReply> Send(std::string token, std::string body) override;
    void Release();

    State state = State::Up;
    /// Has its way with each answer's body.
    std::function<void(std::string&)> garble;
    int requestCount = 0;

private:
    LocalCloud& cloud;
    std::promise<CloudReply> promise;
    CloudReply held;
};

} // namespace drennholt
