#pragma once

#include "platform/cloud/CloudAccess.h"
#include "platform/cloud/CloudUrl.h"

#include <memory>
#include <thread>

namespace httplib {
class Client;
}

namespace drennholt {

/// Talks to the server on a thread of its own. Certificates are verified against the system's authorities,
/// or those in the file that $SSL_CERT_FILE names.
class HttpCloudAccess : public CloudAccess {
public:
    explicit HttpCloudAccess(CloudUrl url);
    /// Breaks off a request under way. One that is still connecting is waited for, a few seconds at most.
    ~HttpCloudAccess() override;

    std::string Address() const override { return url.origin + url.path; }
    std::future<CloudReply> Send(std::string token, std::string body) override;

private:
    CloudReply Exchange(const std::string& token, const std::string& body);

    const CloudUrl url;
    std::unique_ptr<httplib::Client> client;
    std::jthread worker;
};

} // namespace drennholt
