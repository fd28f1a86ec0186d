/*
 * Lets devices with a CloudStore each share one cloud in this process, and checks how their values
 * are merged. A Peer changes values with Set and exchanges them with Sync, while its line can
 * lose, hold or garble the answers. Restart and Kill bring up a new store on the same profile
 * folder, to show what outlives the old one. The last test is about CloudUrl alone.
 */
#include "platform/cloud/CloudStore.h"

#include "engine/core/Text.h"
#include "platform/cloud/CloudUrl.h"
#include "platform/cloud/support/CloudDevice.h"
#include "platform/cloud/support/LocalCloud.h"

namespace drennholt {
namespace {

using enum LocalCloudLine::State;
using testing::ElementsAre;
using testing::IsEmpty;

/// Notes its conflicts, and settles them by adding up, which shows any that should not have been one.
struct Peer : CloudDevice {
    explicit Peer(LocalCloud& cloud) : line(std::make_shared<LocalCloudLine>(cloud)) { Restart(); }

    // The line is kept, along with its state and garble, but the store is new and needs the
    // handler connected again.
    void Restart() {
        Start(line);
        Store().savedDataChanged.Connect(
            this, [this](CloudChangeReason, const std::vector<std::string>& keys) {
                for (const std::string& key : keys) {
                    const auto sides = Cloud().Conflict<std::int64_t>(key).value();
                    conflicts.push_back(fmt::format("{}: {} and {}", key, sides.cloud, sides.cached));
                    // The sum is a change in its own right, and takes another Sync to reach the
                    // cloud.
                    Cloud().Set(key, sides.cloud + sides.cached);
                }
            });
    }

    CloudStore& Store() { return (*this)->Get<CloudStore>(); }
    std::optional<std::int64_t> Get(std::string_view key) { return Store().Get<std::int64_t>(key); }
    void Set(std::string_view key, CloudValue value) {
        (*this)->Do([&] { Cloud().Set(key, value); });
    }

    std::shared_ptr<LocalCloudLine> line;
    std::vector<std::string> conflicts;
};

/// Two devices of one account, which agree that x and y are 10.
class CloudStoreTest : public testing::Test {
protected:
    CloudStoreTest() {
        a.Set("x", 10);
        a.Set("y", 10);
        a.Sync();
        // b takes over the account before its first Sync, so it has no values from an account of
        // its own to bring along.
        b.ShareAccountOf(a);
        b.Sync();
    }

    LocalCloud cloud;
    // The peers come after cloud, to which their lines keep a reference.
    Peer a{cloud};
    Peer b{cloud};
};

TEST_F(CloudStoreTest, OnlyAKeyThatBothSidesChangedIsAConflict) {
    a.Set("x", 3);
    a.Set("z", 1);
    a.Sync();
    b.Set("x", 99);
    // Back at the agreed 10, x counts as unchanged, so a's 3 is taken without a conflict. y was
    // changed by b alone, and only z by both.
    b.Set("x", 10);
    b.Set("y", 4);
    b.Set("z", 2);
    ASSERT_TRUE(b.Sync());
    EXPECT_THAT(b.conflicts, ElementsAre("z: 1 and 2"));

    // Sends the settled z, 1 + 2 = 3, which a then fetches.
    b.Sync();
    a.Sync();
    EXPECT_EQ(a.Store().Snapshot(), (CloudValues{{"x", 3}, {"y", 4}, {"z", 3}}));
    EXPECT_EQ(b.Store().Snapshot(), a.Store().Snapshot());
    EXPECT_THAT(a.conflicts, IsEmpty());
    EXPECT_FALSE(b.Store().HasPendingChanges());
}

TEST_F(CloudStoreTest, ARemovalTravelsButGivesWayToAChange) {
    a->Do([] {
        Cloud().Remove("x");
        Cloud().Remove("y");
    });
    b.Set("y", 11);
    // b's 11 reaches the cloud before a's removal of y, which must then give way, while the
    // removal of x goes through.
    for (Peer* peer : {&b, &a, &a, &b})
        ASSERT_TRUE(peer->Sync());
    EXPECT_EQ(a.Store().Snapshot(), (CloudValues{{"y", 11}}));
    EXPECT_EQ(b.Store().Snapshot(), a.Store().Snapshot());
}

TEST_F(CloudStoreTest, ARetryAfterALostAnswerIsNoConflictEvenAfterAKillAndOthersWrites) {
    // The cloud takes both 11s, but a never learns of it and still holds them as unsent.
    a.line->state = LosingAnswers;
    a.Set("x", 11);
    a.Set("y", 11);
    ASSERT_FALSE(a.Sync());
    a.Kill();

    b.Sync();
    b.Set("x", 12);
    b.Sync();

    a.line->state = Up;
    a.Restart();
    // When a tries again, the cloud has x at 12 from b and y at 11 from a itself. The 12 was built
    // on a's own 11 and so stands, and 13 simply follows the 11.
    a.Set("y", 13);
    for (Peer* peer : {&a, &a, &b})
        ASSERT_TRUE(peer->Sync());
    EXPECT_THAT(a.conflicts, IsEmpty());
    EXPECT_EQ(b.Store().Snapshot(), (CloudValues{{"x", 12}, {"y", 13}}));
}

TEST_F(CloudStoreTest, FramesGoOnDuringASynchronisationAndWhatTheyChangeIsKept) {
    a.line->state = Holding;
    a.Set("x", 11);
    a->Do([] { Cloud().Synchronize(); });
    a->Run(1);
    // This is the value from before the request, but the cloud has meanwhile taken 11, so going
    // back to 10 must be sent as a new change.
    a.Set("x", 10);
    a.Set("y", 12);
    a->Do([] { Cloud().Synchronize(); });
    a->Run(1);

    a.line->Release();
    ASSERT_TRUE(a.AwaitSync());
    EXPECT_EQ(a.Store().Snapshot(), (CloudValues{{"x", 10}, {"y", 12}}));
    // The second Synchronize was asked for while the first was under way, and must have an ending
    // of its own.
    ASSERT_TRUE(a.AwaitSync());
    b.Sync();
    EXPECT_EQ(b.Store().Snapshot(), a.Store().Snapshot());
}

TEST_F(CloudStoreTest, AGarbledAnswerFailsAndLoadsNothing) {
    // Gives the cloud an x that b lacks, so that loading any part of a garbled answer could show
    // in b's snapshot.
    a.Set("x", 3);
    a.Sync();
    const auto replacing = [](std::string from, std::string to) {
        return [=](std::string& body) { body = ReplaceAll(body, from, to); };
    };
    // The many brackets would exhaust the stack of a parser that recurses without a limit. A
    // replacement that finds nothing to replace leaves the answer intact, and then the Sync
    // succeeds and the test fails.
    const std::vector<std::function<void(std::string&)>> garbles{
        [](std::string& body) { body = "<html>Sign in to this network</html>"; },
        [](std::string& body) { body.pop_back(); },
        [](std::string& body) { body = std::string(100'000, '['); },
        [](std::string& body) { body = CloudAnswer{std::string(32, '0')}.ToJson(); },
        replacing("\"value\":10", "\"value\":1.5"),
        replacing("\"version\":1", "\"version\":-1"),
        replacing("entries", "other"),
    };
    for (const auto& garble : garbles) {
        b.line->garble = garble;
        EXPECT_FALSE(b.Sync());
        EXPECT_EQ(b.Store().Snapshot(), (CloudValues{{"x", 10}, {"y", 10}}));
    }
}

TEST_F(CloudStoreTest, ARequestThatIsTooLargeDoesNotHoldUpTheNext) {
    // The value alone is as large as a whole account may be, so with its key the request is over
    // the limit.
    a.Set("x", std::string(kMostCloudAccountBytes, 'x'));
    EXPECT_FALSE(a.Sync());
    a.Set("x", 1);
    EXPECT_TRUE(a.Sync());
}

TEST_F(CloudStoreTest, ADeviceThatJoinsAnotherAccountBringsItsValuesAsChanges) {
    Peer c(cloud);
    c.Set("x", 5);
    c.Set("y", 10);
    c.Set("z", 1);
    c.Sync();
    // Until here c has synchronised with an account of its own. In a's account y is the same, x
    // differs and z is new, so only x is a conflict.
    c.ShareAccountOf(a);
    c.Restart();
    c.Sync();
    EXPECT_THAT(c.conflicts, ElementsAre("x: 10 and 5"));
    EXPECT_EQ(c.Get("z"), 1);
}

TEST_F(CloudStoreTest, TheAccountFileIsPrivateNeverLoggedAndNeverReplaced) {
    using std::filesystem::perms;
    const Path file = a.profile / "account";
    const std::string token = Trim(ReadFile(file).value());
    EXPECT_EQ(status(file).permissions(), perms::owner_read | perms::owner_write);
    // Works both ways: the token must be found in the account file, and in no other file directly
    // in these folders.
    for (const Path& folder : {a.profile.path, cloud.folder.path})
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            EXPECT_EQ(ReadFile(entry).value_or("").find(token) != std::string::npos, entry == file) << entry;

    // A damaged token must make the Sync fail and stay as it is, since a new one in its place
    // would lead to a different account.
    WriteFileAtomically(file, token.substr(1));
    a.Restart();
    EXPECT_FALSE(a.Sync());
    EXPECT_EQ(ReadFile(file), token.substr(1));
}

TEST(CloudUrlTest, PlainHttpGoesOnlyToThisMachine) {
    // Reading puts the host in lower case, adds the usual port and drops a slash at the end.
    for (const auto& [text, read] : std::map<std::string, std::string>{
             {"https://Example.org/", "https://example.org:443"},
             {"https://example.org:27451/saves/", "https://example.org:27451/saves"},
             {"http://localhost:80", "http://localhost:80"},
             {"http://127.0.0.2", "http://127.0.0.2:80"},
             {"http://[::1]:9", "http://[::1]:9"},
         }) {
        const CloudUrl url = CloudUrl::Parse(text);
        EXPECT_EQ(url.origin + url.path, read);
    }
    // Among these are a loopback address that only begins a longer host name, localhost as a user
    // name before the real host, a private address of another machine, and a port one above the
    // highest.
    for (const char* text :
         {"http://example.org", "http://127.0.0.1.example.org", "http://localhost@example.org",
          "http://10.0.0.1", "example.org", "ftp://localhost", "https://example.org:65536"})
        EXPECT_THROW(CloudUrl::Parse(text), std::invalid_argument) << text;
}

} // namespace
} // namespace drennholt
