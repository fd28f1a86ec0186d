/*
 * Writes far more to a log than its file may hold, then reads the file back. One test floods it
 * with repeats, the other with distinct lines against a size limit.
 */
#include "engine/core/Log.h"

#include "support/TempFolder.h"

#include <gmock/gmock.h>

namespace drennholt {
namespace {

using testing::HasSubstr;

TEST(Log, CollapsesLinesThatComeEveryFrame) {
    const TempFolder folder;
    {
        // The inner block destroys the log before the file is read, so what it writes on closing
        // is in the text too.
        Log log({.terminalLevel = LogLevel::Silent, .file = folder / "game.log"});
        const Log::Scope scope(log);
        for (int frame = 0; frame < 1500; ++frame) {
            LogError("The hound is stuck");
            LogWarning("So is the moth");
            LogDebug("Frame {}", frame);
        }
        // Collapsing affects only what is written: each of the 1500 errors still counts.
        EXPECT_EQ(log.ErrorCount(), 1500);
    }
    const std::string text = ReadFile(folder / "game.log").value();
    EXPECT_EQ(std::ranges::count(text, '\n'), 12);
    EXPECT_THAT(text, HasSubstr("So is the moth (500 more times)"));
}

TEST(Log, KeepsItsFilesWithinTheCap) {
    const TempFolder folder;
    Log log({.terminalLevel = LogLevel::Silent, .file = folder / "game.log", .maxFileBytes = 2000});
    // The texts alone come to 7890 bytes, so the log has to discard old lines to stay within its
    // limit.
    for (int line = 0; line < 1000; ++line)
        log.Write(LogLevel::Info, fmt::format("Line {}", line));

    std::uintmax_t total = 0;
    for (const auto& file : std::filesystem::directory_iterator(folder.path))
        total += file.file_size();
    // The limit is per file, and the folder may hold two files' worth: 2 * 2000 bytes.
    EXPECT_LE(total, 4000u);
    EXPECT_THAT(ReadFile(folder / "game.log").value(), HasSubstr("Line 999"));
}

} // namespace
} // namespace drennholt
