/*
 * Serves HTTP, with TLS if asked, one request to a connection. A single thread owns the sockets
 * and polls them, while worker threads run the handler. A connection goes from Reading through
 * Working and Writing to Lingering, and a refused request skips Working. Requests reach the
 * workers through `jobs` and answers come back through `finished`, both under `mutex`, with an
 * eventfd to wake the polling thread. The bodies' stated lengths are reserved from a shared budget
 * before they are read.
 */
#include "net/cloudhost/BoundedHttp.h"

#include "engine/core/Utc.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <fmt/core.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace drennholt {

namespace {

constexpr std::size_t kReadBytes = 16 << 10;
// Also bounds how late a deadline is noticed: a silent client wakes nothing, so its connection
// ends up to about this long after its time.
constexpr int kPollMilliseconds = 100;
/// After the answer, what the client still sends is read and thrown away for this long, so that closing
/// on unread bytes does not reset the connection before the answer has arrived.
constexpr double kLingerSeconds = 2;
constexpr std::size_t kMostLingerBytes = 4 << 20;
/// Beyond the connections, for the listener, the database and the rest of the process.
constexpr rlim_t kOtherFiles = 256;

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

std::string_view ReasonOf(int status) {
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 408: return "Request Timeout";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 503: return "Service Unavailable";
    case 507: return "Insufficient Storage";
    default: return "Error";
    }
}

// The length is the body's size in bytes. `Connection: close` tells the client not to send a
// second request here.
std::string Serialise(const HttpAnswer& answer) {
    return fmt::format(
        "HTTP/1.1 {} {}\r\nContent-Type: {}\r\nContent-Length: {}\r\nConnection: close\r\n\r\n{}",
        answer.status, ReasonOf(answer.status), answer.contentType, answer.body.size(), answer.body);
}

HttpAnswer Plain(int status, std::string text) {
    return {status, "text/plain", std::move(text)};
}

/// Fills all but the body. None, with `refusal` set, for a head that is not HTTP.
bool ParseHead(std::string_view head, HttpRequest& request) {
    std::size_t lineEnd = head.find("\r\n");
    const std::string_view requestLine = head.substr(0, lineEnd);
    // The first and the last space divide the line. With just one, as in "GET HTTP/1.1", both
    // searches find the same place and the head is refused.
    const std::size_t methodEnd = requestLine.find(' ');
    const std::size_t targetEnd = requestLine.rfind(' ');
    if (methodEnd == std::string_view::npos || targetEnd <= methodEnd ||
        !requestLine.substr(targetEnd + 1).starts_with("HTTP/1."))
        return false;
    request.method = requestLine.substr(0, methodEnd);
    const std::string_view target = requestLine.substr(methodEnd + 1, targetEnd - methodEnd - 1);
    // The query is dropped: "/a?b=1" gives "/a". Without a question mark `find` gives `npos`, and
    // `substr` takes the whole target.
    request.path = target.substr(0, target.find('?'));

    // The caller passes the head up to the line break of its last header, without the blank line.
    // After that header `lineEnd + 2` equals the size, which ends the loop.
    while (lineEnd != std::string_view::npos && lineEnd + 2 < head.size()) {
        const std::size_t start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        const std::string_view line = head.substr(start, lineEnd - start);
        const std::size_t colon = line.find(':');
        // A folded line, or a name with space in it, could be read two ways.
        if (colon == 0 || colon == std::string_view::npos || line.front() == ' ' || line.front() == '\t' ||
            Trimmed(line.substr(0, colon)).size() != colon)
            return false;
        std::string name(line.substr(0, colon));
        // Header names do not depend on case, and `Header` looks them up in lower case. The cast
        // before `tolower` matters, since a negative `char` is outside what it accepts.
        std::ranges::transform(name, name.begin(), [](unsigned char c) { return std::tolower(c); });
        const std::string value(Trimmed(line.substr(colon + 1)));
        // Two lengths are how one request is smuggled inside another.
        if (name == "content-length" && request.headers.contains(name))
            return false;
        // For other names a later header replaces an earlier one.
        request.headers[std::move(name)] = value;
    }
    return true;
}

std::optional<std::size_t> LengthOf(const std::string& text) {
    // Eighteen digits always fit in 64 bits, so `stoull` cannot overflow. Checking the digits
    // first also refuses "-1" and "+5", which `stoull` would take. A missing header arrives as an
    // empty text and gives none.
    if (text.empty() || text.size() > 18 ||
        !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stoull(text);
}

struct SslDeleter {
    void operator()(SSL_CTX* context) const { SSL_CTX_free(context); }
    void operator()(SSL* ssl) const { SSL_free(ssl); }
};

std::unique_ptr<SSL_CTX, SslDeleter> MakeTlsContext(const BoundedHttpServer::Tls& tls) {
    std::unique_ptr<SSL_CTX, SslDeleter> context(SSL_CTX_new(TLS_server_method()));
    // The order counts: the last call compares the key with the certificate, so both must be
    // loaded by then.
    if (!context || SSL_CTX_set_min_proto_version(context.get(), TLS1_2_VERSION) != 1 ||
        SSL_CTX_use_certificate_chain_file(context.get(), tls.certificateChain.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(context.get(), tls.privateKey.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_check_private_key(context.get()) != 1) {
        ERR_clear_error();
        throw std::runtime_error(fmt::format("{} and {} are not a certificate and its key, in PEM.",
                                             tls.certificateChain, tls.privateKey));
    }
    // `SSL_write` may then send just part of the answer and say how much, which `Write` adds to
    // `written` before it goes on.
    SSL_CTX_set_mode(context.get(), SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    return context;
}

int Listen(const std::string& host, std::uint16_t port) {
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port)};
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // SO_REUSEADDR lets a restarted server bind while old connections on the port are still in
    // TIME_WAIT. The host must be an IPv4 address in digits, since `inet_pton` looks up no names.
    const int yes = 1;
    // Without SO_REUSEPORT, so that a second server cannot share the port without a word.
    if (listener < 0 || inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1 ||
        setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes) != 0 ||
        bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, SOMAXCONN) != 0) {
        if (listener >= 0)
            close(listener);
        throw std::runtime_error(
            fmt::format("Cannot listen on {}:{} (TCP). Is another server using the port?", host, port));
    }
    return listener;
}

/// Each connection is a file, and a host's default allows only a thousand.
void AllowFiles(std::size_t connections) {
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0)
        return;
    // For 1000 connections this is 1256. The soft limit is raised if it is lower, though not past
    // the hard one, and a failure leaves it as it was.
    const rlim_t wanted = connections + kOtherFiles;
    if (files.rlim_cur < wanted) {
        files.rlim_cur = std::min(wanted, files.rlim_max);
        setrlimit(RLIMIT_NOFILE, &files);
    }
}

} // namespace

std::string HttpRequest::Header(const std::string& lowerCaseName) const {
    // A header that is missing and one that is empty look the same to the caller.
    const auto found = headers.find(lowerCaseName);
    return found == headers.end() ? std::string() : found->second;
}

class BoundedHttpServer::Backend {
public:
    Backend(const std::string& host, std::uint16_t port, const std::optional<Tls>& tls,
            const HttpLimits& limits, std::size_t workerCount, Screen screen, Handler handler)
        : limits(limits), screen(std::move(screen)), handler(std::move(handler)) {
        if (tls)
            tlsContext = MakeTlsContext(*tls);
        // OpenSSL writes with write(), which would end the process with SIGPIPE at a client that has gone.
        signal(SIGPIPE, SIG_IGN);
        AllowFiles(limits.connections);
        listener = Listen(host, port);
        wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        for (std::size_t worker = 0; worker < workerCount; ++worker)
            workers.emplace_back([this](const std::stop_token& stop) { Work(stop); });
        // Started last, because it uses the listener, the eventfd and the TLS context from its
        // first round on.
        serving = std::jthread([this] { Serve(); });
    }

    ~Backend() {
        // The flag is set before the wake, so that the woken thread sees it. The workers must
        // still run during this join: `Serve` returns once no connection is left, and one in
        // Working waits for its handler's answer.
        stopping = true;
        Wake();
        serving.join();
        {
            // Under the lock no worker can be between testing its condition and falling asleep,
            // where it would miss the notification.
            const std::scoped_lock lock(mutex);
            for (std::jthread& worker : workers)
                worker.request_stop();
        }
        jobsChanged.notify_all();
        // Joins the workers, which must happen before `wake` is closed, since they write to it
        // after each job.
        workers.clear();
        close(listener);
        close(wake);
    }

    std::uint16_t Port() const {
        // Asks the socket rather than keeping the constructor's argument, so port 0 gives the port
        // the system chose.
        sockaddr_in address{};
        socklen_t size = sizeof address;
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
        return ntohs(address.sin_port);
    }

private:
    enum class Stage { Reading, Working, Writing, Lingering };

    struct Connection {
        // What jobs and the poll list refer to. The system hands out a closed socket's number
        // again, but an id is not reused.
        std::uint64_t id = 0;
        int socket = -1;
        std::uint32_t address = 0;
        std::unique_ptr<SSL, SslDeleter> tls;
        Stage stage = Stage::Reading;
        // On the clock of `now`. Not looked at in Working, so a slow handler does not cost the
        // client its answer.
        double deadline = 0;
        std::string received;
        // Where the body begins in `received`. None until the head is complete and has been
        // accepted.
        std::optional<std::size_t> headEnd;
        std::size_t bodyLength = 0;
        /// Of `limits.bufferedBytes`.
        std::size_t reserved = 0;
        HttpRequest request;
        std::string answer;
        std::size_t written = 0;
        std::size_t lingered = 0;
        /// TLS may need to write to read, or read to write.
        bool wantsWrite = false;
        bool wantsRead = false;
    };

    struct Job {
        std::uint64_t connection;
        HttpRequest request;
    };

    void Wake() const {
        // An eventfd adds up what is written to it. Several wakes before the next read become one,
        // which is enough because `TakeFinished` takes whatever is there.
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto ignored = write(wake, &one, sizeof one);
    }

    void Work(const std::stop_token& stop) {
        while (true) {
            std::unique_lock lock(mutex);
            jobsChanged.wait(lock, [&] { return stop.stop_requested() || !jobs.empty(); });
            // Tests the jobs and not the stop request, so that jobs still queued at a stop are
            // carried out first.
            if (jobs.empty())
                return;
            Job job = std::move(jobs.front());
            jobs.pop_front();
            // The handler runs without the lock, so several workers may be inside it at once, and
            // it must allow for that.
            lock.unlock();
            HttpAnswer answer = handler(job.request);
            lock.lock();
            finished.emplace_back(job.connection, std::move(answer));
            lock.unlock();
            Wake();
        }
    }

    void Serve() {
        std::vector<pollfd> polled;
        std::vector<std::uint64_t> polledIds;
        bool listening = true;
        while (true) {
            // Runs once. From here on the listener is not polled, and connections past Reading go
            // on to their answers.
            if (stopping && listening) {
                listening = false;
                // What has not yet arrived whole is not under way.
                EndWhere([](const Connection& connection) { return connection.stage == Stage::Reading; });
            }
            if (stopping && connections.empty())
                return;

            polled.clear();
            polledIds.clear();
            // The wake descriptor comes first, then the listener while there is one, then the
            // connections. `polledIds` holds just the connections, so while listening `polled[2]`
            // belongs to `polledIds[0]`.
            polled.push_back({wake, POLLIN, 0});
            if (listening)
                polled.push_back({listener, POLLIN, 0});
            for (auto& [id, connection] : connections) {
                const short events = EventsOf(connection);
                if (events == 0)
                    continue;
                polled.push_back({connection.socket, events, 0});
                polledIds.push_back(id);
            }
            poll(polled.data(), polled.size(), kPollMilliseconds);
            // Taken once a round, right after the wait, so the deadlines set and tested in this
            // round share one time.
            now = MonotonicSeconds();

            if (polled[0].revents != 0) {
                std::uint64_t count = 0;
                // Resets the counter before the answers are taken. The other way round, an answer
                // finished in between would have its wake swallowed and lie there until something
                // else woke the thread.
                [[maybe_unused]] const auto ignored = read(wake, &count, sizeof count);
                TakeFinished();
            }
            const std::size_t first = listening ? 2 : 1;
            if (listening && polled[1].revents != 0)
                Accept();
            for (std::size_t index = first; index < polled.size(); ++index)
                if (polled[index].revents != 0)
                    if (const auto found = connections.find(polledIds[index - first]);
                        found != connections.end())
                        Advance(found->second);

            // Reading, writing and lingering mark an ended connection with a socket of -1 and
            // leave it in the map, so that references to it stay valid until here.
            EndWhere([&](const Connection& connection) {
                return connection.socket < 0 ||
                       (connection.stage != Stage::Working && now > connection.deadline);
            });
        }
    }

    void EndWhere(const std::function<bool(const Connection&)>& condition) {
        for (auto entry = connections.begin(); entry != connections.end();)
            if (condition(entry->second)) {
                Release(entry->second);
                entry = connections.erase(entry);
            } else {
                ++entry;
            }
    }

    static short EventsOf(const Connection& connection) {
        // A connection in Working is left out of the poll. Otherwise bytes the client sends
        // meanwhile, which nobody reads yet, would end each wait at once.
        if (connection.socket < 0 || connection.stage == Stage::Working)
            return 0;
        const bool writing = connection.stage == Stage::Writing;
        short events = 0;
        // In Writing with `wantsRead` this asks for input alone, as output would be ready at once
        // without helping. In Reading with `wantsWrite` it asks for both.
        if ((writing && !connection.wantsRead) || connection.wantsWrite)
            events |= POLLOUT;
        if (!writing || connection.wantsRead)
            events |= POLLIN;
        return events;
    }

    void Accept() {
        // Takes the waiting clients until `accept4` fails, normally because the queue is empty.
        // What is left is reported by the next poll.
        while (true) {
            sockaddr_in address{};
            socklen_t size = sizeof address;
            const int socket =
                accept4(listener, reinterpret_cast<sockaddr*>(&address), &size, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (socket < 0)
                return;
            const std::uint32_t host = ntohl(address.sin_addr.s_addr);
            std::size_t& fromThere = perAddress[host];
            // A client over a limit is closed without an answer, before any TLS work is spent on
            // it.
            if (connections.size() >= limits.connections || fromThere >= limits.connectionsPerAddress) {
                // The lookup above has made an entry of 0 for a new address, which must not stay
                // behind.
                if (fromThere == 0)
                    perAddress.erase(host);
                close(socket);
                continue;
            }
            ++fromThere;
            const int yes = 1;
            // Small writes go out at once instead of waiting for earlier ones to be acknowledged.
            setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);

            // One deadline covers the TLS handshake, the head and the body. Arriving bytes do not
            // extend it, so a client that trickles them gains no time.
            Connection connection{
                .id = nextId++, .socket = socket, .address = host, .deadline = now + limits.requestSeconds};
            connection.request.address = host;
            if (tlsContext) {
                connection.tls.reset(SSL_new(tlsContext.get()));
                if (!connection.tls || SSL_set_fd(connection.tls.get(), socket) != 1) {
                    ERR_clear_error();
                    Release(connection);
                    continue;
                }
                // There is no separate handshake step: the first `SSL_read` carries it out, over
                // as many rounds as it takes.
                SSL_set_accept_state(connection.tls.get());
            }
            connections.emplace(connection.id, std::move(connection));
        }
    }

    void Release(Connection& connection) {
        if (connection.socket >= 0)
            close(connection.socket);
        connection.socket = -1;
        budgetUsed -= std::exchange(connection.reserved, 0);
        if (const auto found = perAddress.find(connection.address);
            found != perAddress.end() && --found->second == 0)
            perAddress.erase(found);
    }

    void TakeFinished() {
        std::vector<std::pair<std::uint64_t, HttpAnswer>> answers;
        {
            const std::scoped_lock lock(mutex);
            // Swapped out whole, so that the lock is not held while answers are written to
            // sockets.
            answers = std::exchange(finished, {});
        }
        for (auto& [id, answer] : answers)
            if (const auto found = connections.find(id); found != connections.end()) {
                Answer(found->second, answer);
                // Tries to write at once, without waiting for a poll to say that the socket is
                // ready.
                Advance(found->second);
            }
    }

    void Answer(Connection& connection, const HttpAnswer& answer) {
        // Gives the reservation back and leaves 0 in its place, so that `Release` does not
        // subtract the same bytes again.
        budgetUsed -= std::exchange(connection.reserved, 0);
        connection.request = {};
        connection.received = {};
        connection.answer = Serialise(answer);
        connection.stage = Stage::Writing;
        // A fresh deadline, since the handler may have used up the one for the request.
        connection.deadline = now + limits.requestSeconds;
        connection.wantsRead = connection.wantsWrite = false;
    }

    /// Reads what has come, or writes what is waiting, until the socket would block.
    void Advance(Connection& connection) {
        // Separate tests and not a chain of `else`, so one call can take a refused request from
        // Reading through Writing to Lingering.
        if (connection.stage == Stage::Reading)
            Read(connection);
        if (connection.stage == Stage::Writing)
            Write(connection);
        if (connection.stage == Stage::Lingering)
            Linger(connection);
    }

    /// Bytes read, 0 when it would block; none when the connection is over.
    std::optional<std::size_t> Receive(Connection& connection, char* into, std::size_t most) {
        connection.wantsWrite = false;
        if (!connection.tls) {
            const ssize_t got = recv(connection.socket, into, most, 0);
            if (got > 0)
                return static_cast<std::size_t>(got);
            // EINTR counts as nothing to read yet. The bytes are still there, and the next poll
            // reports them.
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
                return 0;
            return std::nullopt;
        }
        const int got = SSL_read(connection.tls.get(), into, static_cast<int>(most));
        if (got > 0)
            return static_cast<std::size_t>(got);
        const int error = SSL_get_error(connection.tls.get(), got);
        // OpenSSL's error queue belongs to the thread, which serves many connections. A leftover
        // error would make `SSL_get_error` misjudge the next one.
        ERR_clear_error();
        if (error == SSL_ERROR_WANT_READ)
            return 0;
        if (error == SSL_ERROR_WANT_WRITE) {
            connection.wantsWrite = true;
            return 0;
        }
        return std::nullopt;
    }

    void Read(Connection& connection) {
        std::array<char, kReadBytes> chunk{};
        while (connection.stage == Stage::Reading) {
            // Never more than the head, or the body that was stated, may be held.
            const std::size_t room =
                connection.headEnd ? *connection.headEnd + connection.bodyLength - connection.received.size()
                                   : limits.headBytes + 1 - connection.received.size();
            const std::optional<std::size_t> got =
                Receive(connection, chunk.data(), std::min(chunk.size(), std::max<std::size_t>(room, 1)));
            if (!got) {
                Release(connection);
                return;
            }
            if (*got == 0)
                return;
            // The blank line may be split between two reads, with "\r\n\r" at the end of one and
            // "\n" in the next. Going back 3 bytes finds it without searching the whole head
            // again.
            const std::size_t searchFrom =
                connection.received.size() < 3 ? 0 : connection.received.size() - 3;
            connection.received.append(chunk.data(), *got);
            if (!connection.headEnd)
                TakeHead(connection, searchFrom);
            if (connection.stage == Stage::Reading && connection.headEnd &&
                connection.received.size() >= *connection.headEnd + connection.bodyLength)
                Hand(connection);
        }
    }

    void TakeHead(Connection& connection, std::size_t searchFrom) {
        const std::size_t end = connection.received.find("\r\n\r\n", searchFrom);
        const std::size_t headSize = end == std::string::npos ? connection.received.size() : end + 4;
        const std::string_view head = std::string_view(connection.received).substr(0, headSize);
        // A head with n headers has n + 2 line feeds, counting the request line and the blank
        // line. Both limits are tested before the end is found, so an endless head is refused
        // early.
        const auto lines = static_cast<std::size_t>(std::ranges::count(head, '\n'));
        if (headSize > limits.headBytes || lines > limits.headers + 2)
            return Answer(connection, Plain(431, "The headers are too long, or too many."));
        if (end == std::string::npos)
            return;

        HttpRequest& request = connection.request;
        if (!ParseHead(head.substr(0, end + 2), request))
            return Answer(connection, Plain(400, "That is not HTTP."));
        // Runs on the serving thread, so a slow screen would hold up the other connections. It
        // sees the head without a body, and comes before the length test, so it can answer a
        // request that states no length.
        if (std::optional<HttpAnswer> answer = screen(request))
            return Answer(connection, *answer);
        const std::optional<std::size_t> length = LengthOf(request.Header("content-length"));
        if (!length)
            return Answer(connection, Plain(411, "A plain body of a stated length is needed."));
        if (*length > limits.bodyBytes)
            return Answer(connection, Plain(413, "The body is too long."));
        // Counts what is promised, not what has arrived. With a budget of 100 and 60 reserved, a
        // body of 50 gets 503 before any more of it is read.
        if (budgetUsed + *length > limits.bufferedBytes)
            return Answer(connection, Plain(503, "Try again later."));
        budgetUsed += connection.reserved = *length;
        connection.headEnd = headSize;
        connection.bodyLength = *length;
    }

    void Hand(Connection& connection) {
        // Bytes past the stated length are dropped. The reservation stays until `Answer`, because
        // the body is still held while the handler works on it.
        connection.request.body = connection.received.substr(*connection.headEnd, connection.bodyLength);
        connection.received = {};
        connection.stage = Stage::Working;
        {
            const std::scoped_lock lock(mutex);
            jobs.push_back({connection.id, std::move(connection.request)});
        }
        connection.request = {};
        jobsChanged.notify_one();
    }

    void Write(Connection& connection) {
        while (connection.written < connection.answer.size()) {
            // `written` carries over between calls, so after a full socket the next call goes on
            // at the first unsent byte.
            const char* from = connection.answer.data() + connection.written;
            const std::size_t left = connection.answer.size() - connection.written;
            connection.wantsRead = false;
            if (!connection.tls) {
                const ssize_t sent = send(connection.socket, from, left, MSG_NOSIGNAL);
                if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
                    return;
                if (sent <= 0)
                    return Release(connection);
                connection.written += static_cast<std::size_t>(sent);
                continue;
            }
            const int sent = SSL_write(connection.tls.get(), from, static_cast<int>(left));
            if (sent > 0) {
                connection.written += static_cast<std::size_t>(sent);
                continue;
            }
            const int error = SSL_get_error(connection.tls.get(), sent);
            ERR_clear_error();
            if (error == SSL_ERROR_WANT_WRITE)
                return;
            if (error == SSL_ERROR_WANT_READ) {
                connection.wantsRead = true;
                return;
            }
            return Release(connection);
        }
        if (connection.tls) {
            // Tells the client that the TLS stream ended on purpose. Its own closing message is
            // not waited for.
            SSL_shutdown(connection.tls.get());
            ERR_clear_error();
        }
        // Closes the sending side alone, so the client sees the end of the answer while `Linger`
        // can still read.
        shutdown(connection.socket, SHUT_WR);
        connection.stage = Stage::Lingering;
        // Lingering may shorten the answer's deadline but not lengthen it: with 1 s left it lasts
        // 1 s, with 10 s left it lasts 2.
        connection.deadline = std::min(connection.deadline, now + kLingerSeconds);
    }

    void Linger(Connection& connection) {
        std::array<char, kReadBytes> chunk{};
        while (true) {
            // Reads the socket directly even under TLS, since the bytes are thrown away and need
            // no decrypting.
            const ssize_t got = recv(connection.socket, chunk.data(), chunk.size(), 0);
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
                return;
            connection.lingered += got > 0 ? static_cast<std::size_t>(got) : 0;
            // 0 means that the client has closed its side, which is the usual end. The byte limit
            // stops one that keeps sending.
            if (got <= 0 || connection.lingered > kMostLingerBytes)
                return Release(connection);
        }
    }

    const HttpLimits limits;
    const Screen screen;
    const Handler handler;
    std::unique_ptr<SSL_CTX, SslDeleter> tlsContext;
    int listener = -1;
    int wake = -1;
    // Atomic because the destructor's thread sets it while the serving thread reads it, without
    // the mutex.
    std::atomic<bool> stopping = false;
    double now = MonotonicSeconds();

    // Only the serving thread touches these.
    std::unordered_map<std::uint64_t, Connection> connections;
    std::unordered_map<std::uint32_t, std::size_t> perAddress;
    std::uint64_t nextId = 1;
    std::size_t budgetUsed = 0;

    // Guards `jobs` and `finished`, the two queues between the serving thread and the workers.
    std::mutex mutex;
    std::condition_variable_any jobsChanged;
    std::deque<Job> jobs;
    std::vector<std::pair<std::uint64_t, HttpAnswer>> finished;

    std::vector<std::jthread> workers;
    std::jthread serving;
};

// Once this returns, the port is listening. A certificate that does not load or a port already
// taken throws from here.
BoundedHttpServer::BoundedHttpServer(const std::string& host, std::uint16_t port,
                                     const std::optional<Tls>& tls, const HttpLimits& limits,
                                     std::size_t workers, Screen screen, Handler handler)
    : backend(std::make_unique<Backend>(host, port, tls, limits, workers, std::move(screen),
                                        std::move(handler))) {}

// Defaulted here because the `unique_ptr` needs the whole of `Backend` to destroy it.
BoundedHttpServer::~BoundedHttpServer() = default;

std::uint16_t BoundedHttpServer::Port() const {
    return backend->Port();
}

} // namespace drennholt
