#include "net/cloudhost/CloudServer.h"

#include "net/cloudhost/CloudService.h"

#include <fmt/core.h>
#include <httplib.h>

#include <chrono>
#include <future>

namespace drennholt {

namespace {

constexpr std::size_t kThreads = 16;
constexpr std::string_view kBearer = "Bearer ";

using Routing = httplib::Server::HandlerResponse;

std::unique_ptr<CloudDatabase> OpenDatabase(const CloudServerSettings& settings) {
    return settings.database.empty() ? CloudDatabase::OpenSqlite(settings.dataFolder)
                                     : CloudDatabase::OpenPostgres(settings.database);
}

std::unique_ptr<httplib::Server> MakeHttpServer(const CloudServerSettings& settings) {
    if (settings.certificate.empty())
        return std::make_unique<httplib::Server>();
    auto server =
        std::make_unique<httplib::SSLServer>(settings.certificate.c_str(), settings.privateKey.c_str());
    if (!server->is_valid())
        throw std::runtime_error(fmt::format("{} and {} are not a certificate and its key, in PEM.",
                                             settings.certificate.string(), settings.privateKey.string()));
    return server;
}

void Send(const CloudReply& reply, httplib::Response& response) {
    response.status = reply.status;
    response.set_content(reply.body, reply.status == CloudReply::kOk ? kCloudContentType : "text/plain");
}

/// Runs before the body is read. The payload limit binds only a plain body of a stated length: one that is
/// chunked or compressed could grow without end.
Routing Screen(const httplib::Request& request, httplib::Response& response) {
    if (request.method != "POST" || request.path != kCloudPath)
        Send({CloudReply::kNotFound, "There is nothing here."}, response);
    else if (!request.has_header("Content-Length") || request.has_header("Transfer-Encoding") ||
             request.has_header("Content-Encoding"))
        Send({CloudReply::kLengthRequired, "A plain body of a stated length is needed."}, response);
    else
        return Routing::Unhandled;
    return Routing::Handled;
}

std::string TokenOf(const httplib::Request& request) {
    const std::string header = request.get_header_value("Authorization");
    return header.starts_with(kBearer) ? header.substr(kBearer.size()) : "";
}

/// Returns the port.
int Bind(httplib::Server& http, const CloudServerSettings& settings) {
    // In place of httplib's options, which would let a second server share the port without a word.
    const auto listener = std::make_shared<int>();
    http.set_socket_options([listener](int socket) {
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        *listener = socket;
    });

    const int port = settings.port == 0                                ? http.bind_to_any_port(settings.host)
                     : http.bind_to_port(settings.host, settings.port) ? settings.port
                                                                       : -1;
    if (port < 0)
        throw std::runtime_error(fmt::format(
            "Cannot listen on {}:{} (TCP). Is another server using the port?", settings.host, settings.port));
    // The backlog that httplib was built with is five.
    listen(*listener, SOMAXCONN);
    return port;
}

} // namespace

struct CloudServer::Backend {
    CloudService service;
    std::unique_ptr<httplib::Server> http;
    std::future<void> serving;
};

CloudServer::CloudServer(const CloudServerSettings& settings)
    : backend(new Backend{CloudService(OpenDatabase(settings)), MakeHttpServer(settings)}) {
    httplib::Server& http = *backend->http;
    http.new_task_queue = [] { return new httplib::ThreadPool(kThreads); };
    http.set_payload_max_length(kMostCloudMessageBytes);
    http.set_tcp_nodelay(true);
    // A connection holds a thread, and a device has only one thing to say.
    http.set_keep_alive_max_count(1);
    http.set_pre_routing_handler(Screen);
    http.Post(kCloudPath, [this](const httplib::Request& request, httplib::Response& response) {
        Send(backend->service.Synchronize(TokenOf(request), request.body), response);
    });

    const int port = Bind(http, settings);
    url = fmt::format("{}://{}:{}", settings.certificate.empty() ? "http" : "https", settings.host, port);
    backend->serving = std::async(std::launch::async, [&http] { http.listen_after_bind(); });

    // httplib ignores a stop that comes before it is running.
    using namespace std::chrono_literals;
    while (!http.is_running() && backend->serving.wait_for(1ms) == std::future_status::timeout) {
    }
}

CloudServer::~CloudServer() {
    backend->http->stop();
    backend->serving.wait();
}

} // namespace drennholt
