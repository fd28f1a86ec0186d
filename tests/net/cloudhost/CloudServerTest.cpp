#include "TestPostgres.h"
#include "net/cloud/CloudToken.h"
#include "platform/cloud/HttpCloudAccess.h"
#include "platform/cloud/support/CloudServerProcess.h"

#include <fmt/core.h>
#include <gmock/gmock.h>
#include <httplib.h>

#include <atomic>
#include <csignal>
#include <deque>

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

TEST_F(CloudServerTest, OverTlsOnlyATrustedCertificateOfTheRightNameIsAccepted) {
    const Path certificate = folder / "certificate.pem";
    const Path key = folder / "key.pem";
    ChildProcess openssl({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256",
                          "-nodes", "-subj", "/CN=test", "-addext", "subjectAltName=DNS:localhost", "-out",
                          certificate, "-keyout", key});
    ASSERT_EQ(openssl.WaitForExit(), 0) << openssl.Output();
    const std::string byNumber = StartServer({"--certificate", certificate, "--private-key", key}).Url();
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
