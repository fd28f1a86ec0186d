/*
 * Posts one message at a time to the server and hands the reply back through a future. Send packs
 * the exchange into a task for the worker thread, and Exchange turns its outcome into a status
 * with a body, or into kNoAnswer with a readable reason. Successive workers share the one client,
 * so an exchange starts only after the previous one has ended.
 */
#include "platform/cloud/HttpCloudAccess.h"

#include "engine/core/Utc.h"

#include <httplib.h>

#include <csignal>

namespace drennholt {

namespace {

constexpr int kConnectSeconds = 4;
constexpr int kSilenceSeconds = 15;
constexpr double kLongestAnswerSeconds = 60;

/// TLS writes to a closed connection in a way that would otherwise end the whole game.
void IgnoreBrokenPipesOnThisThread() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

std::string Describe(httplib::Error error) {
    switch (error) {
    case httplib::Error::SSLServerVerification: return "the server's certificate is not trusted";
    case httplib::Error::SSLConnection: return "no secure connection could be made";
    case httplib::Error::Connection:
    case httplib::Error::ConnectionTimeout: return "the server cannot be reached";
    default: return "the connection broke off";
    }
}

} // namespace

HttpCloudAccess::HttpCloudAccess(CloudUrl address)
    : url(std::move(address)), client(std::make_unique<httplib::Client>(url.origin)) {
    client->enable_server_certificate_verification(true);
    client->set_connection_timeout(kConnectSeconds);
    client->set_read_timeout(kSilenceSeconds);
    client->set_write_timeout(kSilenceSeconds);
    client->set_tcp_nodelay(true);
}

HttpCloudAccess::~HttpCloudAccess() {
    // The worker is declared after the client and so is joined before the client is destroyed;
    // stopping first keeps that join from waiting out a silent server.
    client->stop();
}

std::future<CloudReply> HttpCloudAccess::Send(std::string token, std::string body) {
    std::packaged_task<CloudReply()> exchange([this, token = std::move(token), body = std::move(body)] {
        IgnoreBrokenPipesOnThisThread();
        return Exchange(token, body);
    });
    std::future<CloudReply> reply = exchange.get_future();
    // Assigning over a running jthread joins it first, so a second Send blocks its caller until
    // the earlier exchange is over.
    worker = std::jthread(std::move(exchange));
    return reply;
}

CloudReply HttpCloudAccess::Exchange(const std::string& token, const std::string& body) {
    httplib::Request request;
    request.method = "POST";
    request.path = url.path + kCloudPath;
    request.headers = {{"Authorization", "Bearer " + token}, {"Content-Type", kCloudContentType}};
    request.body = body;

    std::string answer;
    // The read timeout limits silence alone: a server sending one byte every 10 seconds would
    // never reach its 15, so the whole answer has a limit too.
    const double deadline = MonotonicSeconds() + kLongestAnswerSeconds;
    request.content_receiver = [&](const char* bytes, std::size_t count, std::uint64_t, std::uint64_t) {
        answer.append(bytes, count);
        // False cancels the request, which then ends as an error, and the partial answer is
        // dropped.
        return answer.size() <= kMostCloudMessageBytes && MonotonicSeconds() < deadline;
    };

    const httplib::Result result = client->send(request);
    if (!result)
        return {CloudReply::kNoAnswer, Describe(result.error())};
    return {result->status, std::move(answer)};
}

} // namespace drennholt
