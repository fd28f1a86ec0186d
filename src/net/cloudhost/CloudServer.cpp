#include "net/cloudhost/CloudServer.h"

#include "net/cloudhost/BoundedHttp.h"
#include "net/cloudhost/CloudService.h"

#include <fmt/core.h>

namespace drennholt {

namespace {

/// Each holds only a whole request, for as long as the database takes.
constexpr std::size_t kWorkers = 16;
constexpr std::string_view kBearer = "Bearer ";

std::unique_ptr<CloudDatabase> OpenDatabase(const CloudServerSettings& settings) {
    return settings.database.empty() ? CloudDatabase::OpenSqlite(settings.dataFolder)
                                     : CloudDatabase::OpenPostgres(settings.database);
}

HttpAnswer Send(const CloudReply& reply) {
    return {reply.status, reply.status == CloudReply::kOk ? kCloudContentType : "text/plain", reply.body};
}

/// Runs before the body is read. The payload limit binds only a plain body of a stated length: one that is
/// chunked or compressed could grow without end.
std::optional<HttpAnswer> Screen(const HttpRequest& request) {
    if (request.method != "POST" || request.path != kCloudPath)
        return Send({CloudReply::kNotFound, "There is nothing here."});
    if (!request.Has("content-length") || request.Has("transfer-encoding") || request.Has("content-encoding"))
        return Send({CloudReply::kLengthRequired, "A plain body of a stated length is needed."});
    return std::nullopt;
}

std::string TokenOf(const HttpRequest& request) {
    const std::string header = request.Header("authorization");
    return header.starts_with(kBearer) ? header.substr(kBearer.size()) : "";
}

std::optional<BoundedHttpServer::Tls> TlsOf(const CloudServerSettings& settings) {
    if (settings.certificate.empty())
        return std::nullopt;
    return BoundedHttpServer::Tls{settings.certificate.string(), settings.privateKey.string()};
}

} // namespace

struct CloudServer::Backend {
    CloudService service;
    std::optional<BoundedHttpServer> http;
};

CloudServer::CloudServer(const CloudServerSettings& settings)
    : backend(new Backend{CloudService(OpenDatabase(settings), settings.accounts), std::nullopt}) {
    HttpLimits limits = settings.limits;
    limits.bodyBytes = kMostCloudMessageBytes;
    backend->http.emplace(
        settings.host, settings.port, TlsOf(settings), limits, kWorkers, Screen,
        [this](const HttpRequest& request) {
            return Send(backend->service.Synchronize(TokenOf(request), request.body, request.address));
        });
    url = fmt::format("{}://{}:{}", settings.certificate.empty() ? "http" : "https", settings.host,
                      backend->http->Port());
}

CloudServer::~CloudServer() = default;

} // namespace drennholt
