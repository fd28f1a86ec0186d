/*
 * Exercises the stored preferences through real files in the device's profile folder: what a save,
 * a pause or a quit writes, and what the next start makes of a damaged, missing or half-written
 * file. Two files matter, preferences.json and the copy of the save before it,
 * preferences.previous.json. Many tests therefore save gold as 1 and then as 2, so that the value
 * read later tells which file it came from. The last test kills a forked writer at one system call
 * after another to show that a save is never seen half done.
 */
#include "platform/preferences/Preferences.h"

#include "support/TestDevice.h"

#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <set>

namespace drennholt {
namespace {

using testing::HasSubstr;

class PreferencesTest : public DeviceTest {
protected:
    void SaveGold(int gold) {
        Prefs().SetInt("gold", gold);
        ASSERT_TRUE(Prefs().Save());
    }

    // A missing file reads as an empty string, the same as an empty one.
    std::string Stored(const Path& name = "preferences.json") {
        return ReadFile(profile / name).value_or("");
    }

    // The file is replaced between Stop and Start, because a quit saves pending changes and could
    // overwrite it, and because the content is read at the start.
    void RestartWithFile(const std::string& content) {
        Stop();
        std::ofstream(profile / "preferences.json") << content;
        Start();
    }
};

TEST_F(PreferencesTest, KeepsEachKindAcrossAQuit) {
    Prefs().SetInt("gold", INT32_MIN);
    Prefs().SetFloat("Sensitivity", 6);
    // NaN is not taken over, so the 6 set before it must survive.
    Prefs().SetFloat("Sensitivity", NAN);
    Prefs().SetString("PlayerName", "Zoë \"\xff\"");
    Prefs().SetInt("gone", 1);
    Prefs().Remove("gone");
    // Setting values does not touch the disk. They are written by Save, by a pause or by the quit
    // in the restart below.
    EXPECT_EQ(Stored(), "");

    Restart();
    EXPECT_EQ(Prefs().GetInt("gold"), INT32_MIN);
    EXPECT_EQ(Prefs().GetFloat("Sensitivity"), 6);
    // The byte 0xff is never valid in UTF-8 and is dropped, while the quotes around it are kept.
    EXPECT_EQ(Prefs().GetString("PlayerName"), "Zoë \"\"");
    // Asking for a value as the wrong kind gives the caller's fallback.
    EXPECT_EQ(Prefs().GetInt("PlayerName", 7), 7);
    EXPECT_FALSE(Prefs().Has("gone"));
}

TEST_F(PreferencesTest, SavesWhenTheAppIsPaused) {
    Prefs().SetInt("Tutorial", 1);
    device->SetPaused(true);
    EXPECT_THAT(Stored(), HasSubstr("\"Tutorial\": 1"));
}

TEST_F(PreferencesTest, ADamagedFileIsKeptAsideAndThePreviousSaveUsed) {
    SaveGold(1);
    SaveGold(2);
    int count = 0;
    // In turn: an object cut short, an empty file, valid JSON that is not an object, and a bad
    // byte in a file that is also cut short. None can be repaired entry by entry, so the previous
    // save with gold 1 is used each time.
    for (const char* damaged : {"{\"gold\": 2", "", "[]", "{\"gold\": 2, \"sil\xffver\": 1"}) {
        RestartWithFile(damaged);
        EXPECT_EQ(Prefs().GetInt("gold"), 1) << damaged;
        EXPECT_TRUE(device->Logged(LogLevel::Warning, "is damaged"));
        // The first damaged file is kept without a number and later ones count from 2, so that no
        // earlier copy is overwritten.
        const Path aside =
            ++count == 1 ? "preferences.damaged.json" : fmt::format("preferences.damaged.{}.json", count);
        EXPECT_EQ(ReadFile(profile / aside), damaged);
    }
}

TEST_F(PreferencesTest, AnUnreadableValueCostsOnlyItsOwnEntry) {
    SaveGold(1);
    SaveGold(2);
    // This is a complete object, so its good entries can be kept. Lost are the values of a kind
    // that is not stored (true, a list, null), the strings with broken UTF-8, and the entry whose
    // key is itself broken. LobbyRegion ends in the first two bytes of a three-byte character.
    const std::string damaged = "{\"gold\": 5, \"silver\": true, \"PlayerName\": [\"Rook\"], \"Tutorial\": "
                                "null, \"Sensitivity\": 4.5,\n"
                                "\"ChoosenName\": \"\xff\", \"currentUsingSkin\": \"MINER\", \"\xc3\": 1, "
                                "\"LobbyRegion\": \"eu\\\"\xe2\x82\"}";
    RestartWithFile(damaged);
    EXPECT_EQ(Prefs().GetInt("gold"), 5);
    EXPECT_EQ(Prefs().GetFloat("Sensitivity"), 4.5f);
    EXPECT_EQ(Prefs().GetString("currentUsingSkin"), "MINER");
    for (const char* lost : {"silver", "PlayerName", "Tutorial", "ChoosenName", "LobbyRegion"})
        EXPECT_FALSE(Prefs().Has(lost)) << lost;
    EXPECT_TRUE(device->Logged(
        LogLevel::Warning, "Only these entries are lost: a key that is not UTF-8, ChoosenName, LobbyRegion, "
                           "PlayerName, Tutorial, silver."));
    EXPECT_EQ(ReadFile(profile / "preferences.damaged.json"), damaged);
    // The damaged file must not push out the good previous save.
    EXPECT_THAT(Stored("preferences.previous.json"), HasSubstr("\"gold\": 1"));

    Restart();
    EXPECT_EQ(Prefs().GetInt("gold"), 5);
    EXPECT_EQ(Prefs().GetString("currentUsingSkin"), "MINER");
}

TEST_F(PreferencesTest, AMissingFileOrALinkToNothingFallsBackToThePreviousSave) {
    for (const bool isLink : {false, true}) {
        SaveGold(1);
        SaveGold(2);
        Stop();
        remove(profile / "preferences.json");
        // A link to a file that does not exist is there as a directory entry, yet opening it finds
        // nothing, so it has to count as missing too.
        if (isLink)
            create_symlink(profile / "gone.json", profile / "preferences.json");
        Start();
        EXPECT_EQ(Prefs().GetInt("gold"), 1) << isLink;
        EXPECT_TRUE(device->Logged(LogLevel::Warning, "is missing. The previous save is used."));

        // Saving again within the run keeps a good copy beside the new.
        SaveGold(3);
        Restart();
        EXPECT_EQ(Prefs().GetInt("gold"), 3);
        EXPECT_THAT(Stored("preferences.previous.json"), HasSubstr("\"gold\": 1"));
    }
}

TEST_F(PreferencesTest, NumbersBeyondTheirRangeStopAtIt) {
    // The first number is the largest of 64 unsigned bits, the second lies below INT32_MIN
    // (-2147483648), and 1e300 is far above the largest float, about 3.4e38. A plain conversion
    // would be undefined or give infinity.
    RestartWithFile(R"({"gold": 18446744073709551615, "silver": -3000000000, "Sensitivity": 1e300})");
    EXPECT_EQ(Prefs().GetInt("gold"), INT32_MAX);
    EXPECT_EQ(Prefs().GetInt("silver"), INT32_MIN);
    EXPECT_TRUE(std::isfinite(Prefs().GetFloat("Sensitivity")));
}

TEST_F(PreferencesTest, AFullDiskIsReportedAndLeavesTheOldSaveWhole) {
    SaveGold(1);
    const std::string before = Stored();
    Prefs().SetString("diary", std::string(8000, 'x'));

    rlimit roomy{};
    getrlimit(RLIMIT_FSIZE, &roomy);
    // Files may now grow to 4000 bytes, too few for the 8000 characters of the diary. Just the
    // soft limit is lowered, because an unprivileged process could not raise the hard one again.
    const rlimit cramped{4000, roomy.rlim_max};
    // Going over the limit raises SIGXFSZ, which would end the test program. Ignored, it lets the
    // write fail with an error instead.
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &cramped);
    const bool saved = Prefs().Save();
    // The limit holds for the whole process, so it is lifted before anything else has to write a
    // file.
    setrlimit(RLIMIT_FSIZE, &roomy);

    EXPECT_FALSE(saved);
    EXPECT_TRUE(device->TakeError("could not be saved"));
    EXPECT_EQ(Stored(), before);
    Restart();
    EXPECT_TRUE(Prefs().Has("diary")) << "the change waited for the next attempt";
}

TEST_F(PreferencesTest, ASecondDeviceOnTheFolderIsRefused) {
    // The fixture's own device is still running and holds the folder named in the same settings.
    EXPECT_THROW(Device{settings}, FolderInUse);
}

/// Runs `work` in a child, and kills it as it enters or leaves its nth system call. False if it got to the
/// end.
bool KillAtSystemCall(int nth, const std::function<void()>& work) {
    const pid_t child = fork();
    if (child == 0) {
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        // Stops the child before the work begins, so that the parent has control from the first
        // system call on.
        raise(SIGSTOP);
        work();
        // Leaves without running the destructors and exit handlers that the child copied from the
        // test program.
        _exit(0);
    }
    int status = 0;
    // Each stop uses up one count: first the SIGSTOP, then each entry to and each return from a
    // system call. With nth 0 the child dies before any work. With nth 2 it passes the SIGSTOP and
    // one more stop and dies at the third. After the kill, waitpid reports a death instead of a
    // stop, which ends the loop.
    while (waitpid(child, &status, WUNTRACED) == child && WIFSTOPPED(status))
        if (nth-- == 0 || ptrace(PTRACE_SYSCALL, child, nullptr, nullptr) != 0)
            kill(child, SIGKILL);
    // The count falls below zero just when the chosen stop was reached, which tells this kill from
    // another death by signal.
    return WIFSIGNALED(status) && nth < 0;
}

TEST_F(PreferencesTest, AWriterKilledAtAnyPointLeavesTheOldSaveOrTheNew) {
    std::set<int> outcomes;
    for (int nth = 0;; ++nth) {
        // A round may have left 2 on disk, so each begins by saving 1 for both keys. The child
        // works on its own copy of the memory, and what it did reaches this process through the
        // files alone.
        Prefs().SetInt("silver", 1);
        SaveGold(1);
        const bool killed = KillAtSystemCall(nth, [&] {
            Prefs().SetInt("silver", 2);
            SaveGold(2);
        });
        if (!killed)
            break;

        Restart();
        // Both keys go into the same save, so unequal values would mean a mixture of old and new.
        ASSERT_EQ(Prefs().GetInt("gold"), Prefs().GetInt("silver")) << nth;
        ASSERT_FALSE(device->Logged(LogLevel::Warning, "damaged")) << nth;
        outcomes.insert(Prefs().GetInt("gold"));
    }
    // Seeing both values proves that the kills fell on both sides of the moment when the new save
    // takes effect.
    EXPECT_EQ(outcomes, (std::set{1, 2}));
}

} // namespace
} // namespace drennholt
