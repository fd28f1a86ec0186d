/*
 * Checks the lines that AnalyticsService leaves in the profile folder, and then BackgroundFile by
 * itself: torn last lines, a full file and a disk that hangs. Files are read back only after the
 * service has stopped or the BackgroundFile is destroyed, since lines may still be waiting to be
 * written before that.
 */
#include "platform/analytics/AnalyticsService.h"

#include "support/TestDevice.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

namespace drennholt {
namespace {

using AnalyticsServiceTest = DeviceTest;

TEST_F(AnalyticsServiceTest, EachRunAppendsOneJsonObjectALine) {
    Service<AnalyticsService>().LogEvent(
        {"qv_a", {{"text", "\"é\"\n"}, {"big", 5'000'000'000}, {"real", 0.5}, {"flag", true}}});
    Restart();
    Service<AnalyticsService>().SetUserProperty("quality", "Low");
    Service<AnalyticsService>().LogEvent({"qv_b"});
    Service<AnalyticsService>().collectionEnabled = false;
    Service<AnalyticsService>().LogEvent({"qv_c"});
    Stop();

    // The number too big for 32 bits stays whole, the flag becomes a string, and qv_c is missing
    // because collection was off by then.
    EXPECT_EQ(ReadFile(profile / "analytics.jsonl"),
              R"({"event":"qv_a","params":{"text":"\"é\"\n","big":5000000000,"real":0.5,"flag":"true"}}
{"event":"user_property","params":{"name":"quality","value":"Low"}}
{"event":"qv_b","params":{}}
)");
}

TEST_F(AnalyticsServiceTest, AFileThatCannotBeWrittenCostsAWarning) {
    // A folder of that name makes opening the file fail whatever rights the test runs with.
    create_directory(profile / "analytics.jsonl");
    Service<AnalyticsService>().LogEvent({"qv_a"});
    device->Shutdown();
    EXPECT_TRUE(device->Logged(LogLevel::Warning, "analytics.jsonl: Is a directory"));
}

TEST(BackgroundFileTest, NoLineIsLostAtClosingOrGluedToATornOne) {
    const TempFolder folder;
    WriteFileAtomically(folder / "a.txt", "torn");
    std::string expected = "torn\n";
    {
        BackgroundFile file(folder / "a.txt", 1 << 20);
        for (int index = 0; index < 20'000; ++index) {
            const std::string line = fmt::format("{}\n", index);
            ASSERT_TRUE(file.Append(line));
            expected += line;
        }
    }
    // Compared inside EXPECT_TRUE, so that a failure does not print over 100,000 characters twice.
    EXPECT_TRUE(ReadFile(folder / "a.txt") == expected);
}

TEST(BackgroundFileTest, AFullFileMakesWayForANewOne) {
    const TempFolder folder;
    // Every line gets a BackgroundFile of its own, so the size found on opening must count. Two
    // lines make 8 bytes and a third would make 12, over the limit of 10, so "six" and "end" each
    // start a new file, and the second change discards "one" and "two".
    for (const char* line : {"one\n", "two\n", "six\n", "ten\n", "end\n"})
        ASSERT_TRUE(BackgroundFile(folder / "a.txt", 10).Append(line));
    EXPECT_EQ(ReadFile(folder / "a.1.txt"), "six\nten\n");
    EXPECT_EQ(ReadFile(folder / "a.txt"), "end\n");
}

TEST(BackgroundFileTest, AStuckDiskNeitherHoldsUpTheCallerNorFillsTheMemory) {
    // While we hold a lease on the file, whoever opens it for writing hangs.
    const TempFolder folder;
    WriteFileAtomically(folder / "a.txt", "");
    const int holder = open((folder / "a.txt").c_str(), O_RDONLY);
    // The kernel announces a broken lease with SIGIO, which would otherwise end the process.
    std::signal(SIGIO, SIG_IGN);
    if (fcntl(holder, F_SETLEASE, F_RDLCK) != 0)
        GTEST_SKIP() << "This file system has no leases.";

    BackgroundFile file(folder / "a.txt", 100);
    int accepted = 0;
    for (int index = 0; index < 1000; ++index)
        accepted += file.Append("123456789\n");
    // Gives up the lease, so that the hanging writer can go on before file is destroyed.
    close(holder);

    // One file's worth that the writer may have taken, and one waiting.
    EXPECT_GE(accepted, 10);
    EXPECT_LE(accepted, 20);
}

} // namespace
} // namespace drennholt
