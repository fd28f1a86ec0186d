#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace drennholt {

/// What one client may cost a `BoundedHttpServer`.
struct HttpLimits {
    /// Open at once, in all and from one address. One beyond either is closed as it comes.
    std::size_t connections = 1024;
    std::size_t connectionsPerAddress = 32;
    /// From its connection, for the whole request; and again for taking the answer.
    double requestSeconds = 10;
    /// The request line and its headers together.
    std::size_t headBytes = 16 << 10;
    std::size_t headers = 64;
    std::size_t bodyBytes = 1 << 20;
    /// Bodies held at once, over every connection.
    std::size_t bufferedBytes = 64 << 20;
};

struct HttpRequest {
    /// IPv4, in host order.
    std::uint32_t address = 0;
    std::string method;
    /// Without the query.
    std::string path;
    /// By name in lower case. A name that comes twice keeps the last value.
    std::map<std::string, std::string> headers;
    std::string body;

    bool Has(const std::string& lowerCaseName) const { return headers.contains(lowerCaseName); }
    std::string Header(const std::string& lowerCaseName) const;
};

struct HttpAnswer {
    int status = 200;
    std::string contentType = "text/plain";
    std::string body;
};

/// HTTP/1.1, one request a connection, over plain TCP or TLS. One thread reads and writes every connection
/// without ever waiting on one, and hands only whole requests to a few workers, so a client that is slow,
/// silent or endless holds nothing but its own connection, and only until its time is up.
class BoundedHttpServer {
public:
    /// Sees the head before the body is read; an answer ends the request there.
    using Screen = std::function<std::optional<HttpAnswer>(const HttpRequest&)>;
    /// On a worker.
    using Handler = std::function<HttpAnswer(const HttpRequest&)>;

    struct Tls {
        std::string certificateChain;
        std::string privateKey;
    };

    /// Listens on an IPv4 address; port 0 takes any that is free. Throws `std::runtime_error`, with a message
    /// for the host.
    BoundedHttpServer(const std::string& host, std::uint16_t port, const std::optional<Tls>& tls,
                      const HttpLimits& limits, std::size_t workers, Screen screen, Handler handler);
    /// Lets the requests under way finish.
    ~BoundedHttpServer();

    std::uint16_t Port() const;

private:
    class Backend;
    std::unique_ptr<Backend> backend;
};

} // namespace drennholt
