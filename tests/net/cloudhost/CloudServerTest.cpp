#include "TestPostgres.h"
#include "net/cloud/CloudToken.h"
#include "platform/cloud/HttpCloudAccess.h"
#include "platform/cloud/support/CloudServerProcess.h"

#include <arpa/inet.h>
#include <fmt/core.h>
#include <gmock/gmock.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <deque>
#include <thread>

namespace drennholt {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

/// One device of an account, speaking the protocol itself.
struct Client {
    Client(const std::string& url, std::string token)
        : access(CloudUrl::Parse(url)), token(std::move(token)) {}

    CloudReply Post(const std::string& body) { return access.Send(token, body).get(); }
    std::string Request(std::vector<CloudWrite> writes) const {
        return CloudRequest{device, NewCloudId(), std::move(writes)}.ToJson();
    }
    std::optional<CloudAnswer> Ask(const std::string& request) {
        return CloudAnswer::FromJson(Post(request).body);
    }
    CloudAnswer Write(std::vector<CloudWrite> writes) { return Ask(Request(std::move(writes))).value(); }
    CloudEntries Read() { return Write({}).entries; }

    /// Adds one to "count" unless another device comes first. None when the server does not answer.
    std::optional<bool> TryIncrement() {
        std::optional<CloudAnswer> answer = Ask(Request({}));
        if (!answer)
            return std::nullopt;
        answer = Ask(Request({{"count", CountIn(answer->entries) + 1, VersionOf(answer->entries, "count")}}));
        return answer ? std::optional(answer->storedAs != 0) : std::nullopt;
    }

    static std::int64_t CountIn(const CloudEntries& entries) {
        return entries.contains("count") ? std::get<std::int64_t>(entries.at("count").value) : 0;
    }

    HttpCloudAccess access;
    std::string token;
    std::string device = NewCloudId();
};

/// A TCP connection from any address of the loopback, as a hostile client would make it.
class RawConnection {
public:
    RawConnection(const std::string& url, const std::string& from = "127.0.0.1")
        : socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in source{.sin_family = AF_INET};
        inet_pton(AF_INET, from.c_str(), &source.sin_addr);
        sockaddr_in server{.sin_family = AF_INET,
                           .sin_port =
                               htons(static_cast<std::uint16_t>(std::stoi(url.substr(url.rfind(':') + 1))))};
        inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
        connected = bind(socket, reinterpret_cast<sockaddr*>(&source), sizeof source) == 0 &&
                    connect(socket, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0;
    }
    RawConnection(RawConnection&& other) noexcept
        : socket(std::exchange(other.socket, -1)), connected(other.connected) {}
    ~RawConnection() {
        if (socket >= 0)
            close(socket);
    }

    /// False once the server has closed it.
    bool Send(std::string_view text) const {
        while (!text.empty()) {
            const ssize_t sent = send(socket, text.data(), text.size(), MSG_NOSIGNAL);
            if (sent <= 0)
                return false;
            text.remove_prefix(static_cast<std::size_t>(sent));
        }
        return true;
    }

    /// All that comes until the server closes it, or the time is up.
    std::string Answer(double seconds = 10) const {
        std::string answer;
        ReadUntilClosed(seconds, &answer);
        return answer;
    }

    /// True when the server closes it within the time.
    bool IsClosedWithin(double seconds) const { return ReadUntilClosed(seconds, nullptr); }

    static std::string Post(const std::string& token, const std::string& body) {
        return fmt::format(
            "POST {} HTTP/1.1\r\nHost: test\r\nAuthorization: Bearer {}\r\nContent-Type: {}\r\n"
            "Content-Length: {}\r\n\r\n{}",
            kCloudPath, token, kCloudContentType, body.size(), body);
    }

    int socket;
    bool connected;

private:
    /// True when the server closed it within the time; what came meanwhile goes to `answer`.
    bool ReadUntilClosed(double seconds, std::string* answer) const {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            pollfd readable{socket, POLLIN, 0};
            if (poll(&readable, 1, 50) <= 0)
                continue;
            std::array<char, 4096> chunk{};
            const ssize_t got = recv(socket, chunk.data(), chunk.size(), 0);
            if (got <= 0)
                return true;
            if (answer)
                answer->append(chunk.data(), static_cast<std::size_t>(got));
        }
        return false;
    }
};

/// The status of an answer, 0 for none.
int StatusOf(const std::string& answer) {
    return answer.starts_with("HTTP/1.1 ") ? std::atoi(answer.c_str() + 9) : 0;
}

/// The real program.
class CloudServerTest : public testing::Test {
protected:
    CloudServerProcess& StartServer(std::vector<std::string> flags = {}) {
        flags.insert(flags.end(), {"--data", folder / "data"});
        return servers.emplace_back(flags, postgres ? postgres->Address() : "");
    }

    // What must hold whichever the database.
    void CheckVersions();
    void CheckSharing();
    void CheckDurability();

    TempFolder folder;
    std::optional<TestPostgres> postgres;
    std::deque<CloudServerProcess> servers;
    const std::string token = NewCloudToken();
};

class CloudPostgresSlow : public CloudServerTest {
protected:
    CloudPostgresSlow() { postgres.emplace(); }
};

void CloudServerTest::CheckVersions() {
    Client client(StartServer().Url(), token);
    const std::string awkward("'); DROP TABLE cloud_accounts; -- \0 \u00e9", 38);
    const std::string first = client.Request({{"gold", INT64_MIN}, {"name", awkward}, {"skin", true}});
    const CloudEntries stored{{"gold", {INT64_MIN, 1}}, {"name", {awkward, 1}}, {"skin", {true, 1}}};
    EXPECT_EQ(client.Ask(first)->entries, stored);

    Client other(servers[0].Url(), token);
    EXPECT_EQ(other.Write({{"gold", 5, 1}, {"skin", false, 0}}).storedAs, 0);
    EXPECT_EQ(other.Read(), stored);
    EXPECT_EQ(other.Write({{"gold", 5, 1}, {"name", std::nullopt, 1}}).storedAs, 2);

    const CloudAnswer again = client.Ask(first).value();
    EXPECT_EQ(again.storedAs, 1);
    EXPECT_EQ(again.entries, (CloudEntries{{"gold", {5, 2}}, {"skin", {true, 1}}}));

    Client stranger(servers[0].Url(), NewCloudToken());
    EXPECT_THAT(stranger.Read(), IsEmpty());
    stranger.Write({{"gold", 0}});
    EXPECT_EQ(client.Read(), again.entries);
}

TEST_F(CloudServerTest, WritesAreStoredTogetherOnceAndOnlyOverTheVersionSeen) {
    CheckVersions();
}
TEST_F(CloudPostgresSlow, WritesAreStoredTogetherOnceAndOnlyOverTheVersionSeen) {
    CheckVersions();
}

void CloudServerTest::CheckSharing() {
    constexpr int kEach = 15;
    StartServer().Url();
    StartServer();
    std::vector<std::jthread> devices;
    for (int device = 0; device < 4; ++device)
        devices.emplace_back([this, url = servers[device % 2].Url()] {
            Client client(url, token);
            for (int stored = 0, tries = 0; stored < kEach && tries < 100 * kEach; ++tries)
                stored += client.TryIncrement().value_or(false) ? 1 : 0;
        });
    devices.clear();
    EXPECT_EQ(Client::CountIn(Client(servers[0].Url(), token).Read()), 4 * kEach);
}

TEST_F(CloudServerTest, ServersThatShareAStoreLoseNoWriteToEachOther) {
    CheckSharing();
}
TEST_F(CloudPostgresSlow, ServersThatShareAStoreLoseNoWriteToEachOther) {
    CheckSharing();
}

void CloudServerTest::CheckDurability() {
    std::atomic<std::int64_t> acknowledged = 0;
    for (int round = 0; round < 5; ++round) {
        CloudServerProcess& server = StartServer();
        Client client(server.Url(), token);
        // The write under way at the kill may have been stored too.
        const std::int64_t stored = Client::CountIn(client.Read());
        ASSERT_THAT(stored - acknowledged, testing::AnyOf(0, 1));
        acknowledged = stored;

        auto writing = std::async(std::launch::async, [&] {
            while (client.TryIncrement().value_or(false))
                ++acknowledged;
        });
        while (acknowledged < stored + 5 &&
               writing.wait_for(std::chrono::milliseconds(3)) == std::future_status::timeout) {
        }
        server.Send(SIGKILL);
        writing.get();
        ASSERT_GE(acknowledged, stored + 5);
        EXPECT_THAT(server.Output(), Not(HasSubstr(token)));
    }
}

TEST_F(CloudServerTest, AServerKilledMidWriteLosesNothingThatItAcknowledged) {
    CheckDurability();
}
TEST_F(CloudPostgresSlow, AServerKilledMidWriteLosesNothingThatItAcknowledged) {
    CheckDurability();
}

TEST_F(CloudPostgresSlow, TheServerOutlivesACrashOfItsDatabase) {
    Client client(StartServer().Url(), token);
    client.Write({{"gold", 7}});

    postgres->Stop();
    postgres->Start();
    EXPECT_EQ(client.Post(client.Request({{"gold", 8, 1}})).status, CloudReply::kOk);
    postgres->Stop();
    EXPECT_EQ(client.Post(client.Request({{"gold", 9, 2}})).status, CloudReply::kUnavailable);
    postgres->Start();
    EXPECT_EQ(client.Read(), (CloudEntries{{"gold", {8, 2}}}));
    EXPECT_THAT(servers[0].Output(), Not(HasSubstr(TestPostgres::kPassword)));

    CloudServerProcess refused({}, postgres->Address("wrong-word"));
    EXPECT_EQ(refused.WaitForExit(), 1);
    EXPECT_THAT(refused.Output(), AllOf(HasSubstr("authentication failed"), Not(HasSubstr("wrong-word"))));
}

TEST_F(CloudServerTest, BadRequestsAreRefusedAndChangeNothing) {
    Client client(StartServer().Url(), token);
    const CloudEntries before = client.Write({{"gold", 7}}).entries;
    const CloudWrite spend{"gold", 0, 1};
    const auto withValue = [&](std::string_view json) {
        return fmt::format(
            R"({{"device":"{0}","id":"{0}","writes":[{{"key":"gold","seen":1,"value":{1}}}]}})",
            client.device, json);
    };
    std::vector<CloudWrite> crowd{spend};
    while (crowd.size() <= kMostCloudKeys)
        crowd.push_back({std::to_string(crowd.size()), true});

    const std::vector<std::pair<std::string, int>> cases{
        {"", 400},
        {"[]", 400},
        {std::string(500'000, '['), 400},
        {withValue("0.5"), 400},
        {withValue("9223372036854775808"), 400},
        {withValue("{}"), 400},
        {withValue("\"\xff\""), 400},
        {client.Request({spend, spend}), 400},
        {client.Request({spend, {"", true}}), 400},
        {client.Request({spend, {std::string(kMostCloudKeyBytes + 1, 'k'), true}}), 400},
        {client.Request(crowd), 413},
        {client.Request({spend, {"text", std::string(kMostCloudAccountBytes, 'x')}}), 413},
        {withValue("0") + std::string(kMostCloudMessageBytes, ' '), 413},
    };
    for (const auto& [body, status] : cases)
        EXPECT_EQ(client.Post(body).status, status) << body.substr(0, 160);
    for (const std::string& wrong : {std::string(), token.substr(1), token + "0"})
        EXPECT_EQ(Client(servers[0].Url(), wrong).Post(withValue("0")).status, 401);

    httplib::Client raw(servers[0].Url());
    EXPECT_EQ(raw.Post(kCloudPath, withValue("0"), kCloudContentType)->status, 401);
    EXPECT_EQ(raw.Get(kCloudPath)->status, 404);
    for (const auto& [header, value] :
         {std::pair{"Transfer-Encoding", "chunked"}, {"Content-Encoding", "gzip"}})
        EXPECT_EQ(raw.Post(kCloudPath, {{header, value}}, "", kCloudContentType)->status, 411);

    EXPECT_EQ(client.Read(), before);
    EXPECT_EQ(client.Ask(withValue("0"))->storedAs, 2);
}

TEST_F(CloudServerTest, TheHeadOfARequestIsBounded) {
    const std::string url = StartServer().Url();
    std::string manyLines = fmt::format("POST {} HTTP/1.1\r\n", kCloudPath);
    while (manyLines.size() < (1 << 20))
        manyLines += "X-A: b\r\n";
    const std::string longLine =
        fmt::format("POST {} HTTP/1.1\r\nX-A: {}\r\n", kCloudPath, std::string(64 << 10, 'b'));
    for (const std::string& head : {manyLines, longLine}) {
        RawConnection connection(url);
        connection.Send(head + "Content-Length: 0\r\n\r\n");
        EXPECT_EQ(StatusOf(connection.Answer()), CloudReply::kHeadersTooLarge) << head.substr(0, 80);
    }
    Client client(url, token);
    EXPECT_EQ(client.Post(client.Request({{"gold", 1}})).status, CloudReply::kOk);
}

/// A certificate for "localhost", which the clients of the test trust through SSL_CERT_FILE.
struct TestCertificate {
    explicit TestCertificate(const TempFolder& folder)
        : certificate(folder / "certificate.pem"), key(folder / "key.pem") {
        ChildProcess openssl({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                              "ec_paramgen_curve:P-256", "-nodes", "-subj", "/CN=test", "-addext",
                              "subjectAltName=DNS:localhost", "-out", certificate, "-keyout", key});
        made = openssl.WaitForExit() == 0;
    }
    std::vector<std::string> Flags() const { return {"--certificate", certificate, "--private-key", key}; }

    Path certificate;
    Path key;
    bool made = false;
};

/// Clients that trickle their headers, and others that say nothing, from several addresses of the loopback
/// and more than the workers, while an honest device saves.
void CheckHostileClients(const std::string& url, const std::string& honestUrl, const std::string& token) {
    constexpr int kAddresses = 6;
    constexpr int kEachAddress = 8;
    std::vector<RawConnection> slow;
    std::vector<RawConnection> silent;
    for (int address = 0; address < kAddresses; ++address)
        for (int each = 0; each < kEachAddress; ++each) {
            (each % 2 == 0 ? slow : silent).emplace_back(url, fmt::format("127.0.0.{}", address + 2));
            ASSERT_TRUE((each % 2 == 0 ? slow : silent).back().connected);
        }
    for (const RawConnection& connection : slow)
        connection.Send(fmt::format("POST {} HTTP/1.1\r\n", kCloudPath));
    std::atomic<bool> done = false;
    std::jthread trickle([&] {
        while (!done) {
            for (const RawConnection& connection : slow)
                connection.Send("X-A: b\r\n");
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
    });

    // One more than its share from an address is closed at once.
    RawConnection crowding(url, "127.0.0.2");
    EXPECT_TRUE(crowding.IsClosedWithin(5));

    Client client(honestUrl, token);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(client.Post(client.Request({{"gold", 1}})).status, CloudReply::kOk);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

    // The time to send a request is up for all of them, slow or silent.
    EXPECT_TRUE(slow.front().IsClosedWithin(5));
    EXPECT_TRUE(silent.back().IsClosedWithin(5));
    done = true;
}

TEST_F(CloudServerTest, SlowSilentAndCrowdingClientsHoldUpNoSave) {
    const std::vector<std::string> limits{"--cloud-connections-per-address", "8", "--cloud-request-seconds",
                                          "2"};
    CheckHostileClients(StartServer(limits).Url(), servers[0].Url(), token);
}

TEST_F(CloudServerTest, SlowSilentAndCrowdingClientsHoldUpNoSaveOverTls) {
    const TestCertificate tls(folder);
    ASSERT_TRUE(tls.made);
    std::vector<std::string> flags = tls.Flags();
    flags.insert(flags.end(), {"--cloud-connections-per-address", "8", "--cloud-request-seconds", "2"});
    const std::string url = StartServer(flags).Url();
    setenv("SSL_CERT_FILE", tls.certificate.c_str(), 1);
    CheckHostileClients(url, "https://localhost" + url.substr(url.rfind(':')), token);
    unsetenv("SSL_CERT_FILE");
}

TEST_F(CloudServerTest, NewAccountsAreBoundedByAddressAndInAll) {
    const std::string url = StartServer({"--new-accounts-per-hour", "2", "--max-accounts", "3"}).Url();
    Client first(url, token);
    const auto save = [](Client& client) { return client.Post(client.Request({{"gold", 1}})).status; };
    const auto saveFrom = [&](const std::string& address) {
        const RawConnection connection(url, address);
        const std::string body = first.Request({{"gold", 1}});
        connection.Send(RawConnection::Post(NewCloudToken(), body));
        return StatusOf(connection.Answer());
    };

    EXPECT_EQ(save(first), CloudReply::kOk);
    Client second(url, NewCloudToken());
    EXPECT_EQ(save(second), CloudReply::kOk);
    Client third(url, NewCloudToken());
    EXPECT_EQ(save(third), CloudReply::kTooManyRequests);
    // Reading makes no account, and an account that is made takes more saves.
    EXPECT_EQ(third.Post(third.Request({})).status, CloudReply::kOk);
    EXPECT_EQ(first.Post(first.Request({{"gold", 2, 1}})).status, CloudReply::kOk);

    EXPECT_EQ(saveFrom("127.0.0.2"), CloudReply::kOk);
    EXPECT_EQ(saveFrom("127.0.0.3"), CloudReply::kStoreFull);
    EXPECT_EQ(second.Post(second.Request({{"gold", 2, 1}})).status, CloudReply::kOk);
}

TEST_F(CloudServerTest, OnlyTheServersUserCanReadTheSavesWhateverTheFolder) {
    const Path data = folder / "data";
    create_directories(data);
    permissions(data, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                          std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                          std::filesystem::perms::others_exec);
    for (int start = 0; start < 2; ++start) {
        Client client(StartServer().Url(), token);
        client.Write({});
        client.Post(client.Request({{"gold", start}}));
        for (const char* name : {"cloud.sqlite", "cloud.sqlite-wal", "cloud.sqlite-shm"}) {
            EXPECT_EQ(status(data / name).permissions(),
                      std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
                << name;
            // As an older server left them.
            permissions(data / name, std::filesystem::perms::others_read, std::filesystem::perm_options::add);
        }
        servers.back().Send(SIGTERM);
        servers.back().WaitForExit();
    }
}

TEST_F(CloudServerTest, OverTlsOnlyATrustedCertificateOfTheRightNameIsAccepted) {
    const TestCertificate tls(folder);
    ASSERT_TRUE(tls.made);
    const Path& certificate = tls.certificate;
    const std::string byNumber = StartServer(tls.Flags()).Url();
    const std::string byName = "https://localhost" + byNumber.substr(byNumber.rfind(':'));
    const auto post = [this](const std::string& url) {
        Client client(url, token);
        return client.Post(client.Request({}));
    };

    EXPECT_THAT(post(byName).body, HasSubstr("not trusted"));
    setenv("SSL_CERT_FILE", certificate.c_str(), 1);
    EXPECT_THAT(post(byNumber).body, HasSubstr("not trusted"));
    EXPECT_EQ(post(byName).status, 200);
    unsetenv("SSL_CERT_FILE");

    servers[0].Send(SIGTERM);
    EXPECT_EQ(servers[0].WaitForExit(), 0);
}

TEST_F(CloudServerTest, ASettingThatCannotBeUsedEndsItWithAMessageAndNoPassword) {
    const std::string url = StartServer().Url();
    const Path plain = folder / "plain";
    WriteFileAtomically(plain, "text");
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{"--cloud-port", url.substr(url.rfind(':') + 1)}, "Cannot listen"},
        {{"--certificate", plain, "--private-key", plain}, "not a certificate"},
        {{"--database", "postgresql://me:secret@/saves?host=" + folder.path.string()}, "PostgreSQL: "},
        {{"--database", "postgresql://me:secret%@localhost/saves"}, "address should be"},
        {{"--database", "postgresql://me:my@secret@localhost/saves"}, "address should be"},
    };
    for (const auto& [flags, message] : cases) {
        CloudServerProcess& server = StartServer(flags);
        EXPECT_EQ(server.WaitForExit(), 1);
        EXPECT_THAT(server.Output(), AllOf(HasSubstr(message), Not(HasSubstr("secret"))));
    }
}

} // namespace
} // namespace drennholt
