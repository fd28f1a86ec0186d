/*
 * Starts a small program that kills itself in a chosen way, waits for it as a child process, and
 * then reads the reports it left in the "crashes" folder of a throwaway profile. The death has to
 * happen in another process, because the handler ends by letting the signal kill its process. The
 * last test needs no crash: it fills the context of a device in this process and stops the device,
 * which writes the report of survived exceptions.
 */
#include "engine/core/Assets.h"
#include "platform/crashes/CrashReporter.h"
#include "support/ChildProcess.h"
#include "support/TestDevice.h"

#include <csignal>

namespace drennholt {
namespace {

using testing::AllOf;
using testing::ContainsRegex;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

std::vector<std::string> Reports(const TempFolder& profile) {
    std::vector<std::string> reports;
    std::error_code missing;
    // With an error code to fill, a folder that does not exist gives an empty range instead of an
    // exception, so no crashes simply means no reports.
    for (const auto& file : std::filesystem::directory_iterator(profile / "crashes", missing))
        reports.push_back(ReadFile(file).value());
    return reports;
}

struct Death {
    const char* way;
    int signal;
    const char* cause;
    const char* frame;
};

// The frame is a piece of a regular expression, matched against the trace. Faults name the
// function as #0, while a throw or an abort has library frames above it, so those entries begin
// with a space and leave the number open. "#9 RecurseForEver" asks for a trace at least ten frames
// deep after the stack ran out.
const Death kDeaths[] = {
    {"fault", SIGSEGV, "Fatal: SIGSEGV (Segmentation fault) at 0x", "#0 TouchForbiddenPage"},
    {"fault-on-thread", SIGSEGV, "Fatal: SIGSEGV", "#0 TouchForbiddenPage"},
    {"fault-while-closing", SIGSEGV, "Fatal: SIGSEGV", "#0 TouchForbiddenPage"},
    {"overflow", SIGSEGV, "Fatal: SIGSEGV", "#9 RecurseForEver"},
    {"throw", SIGABRT, "Fatal: uncaught std::out_of_range: no such slot", " ThrowToNobody"},
// The sanitizer has an allocator of its own, which ends the process without a signal.
#if !__has_feature(address_sanitizer)
    {"free-twice", SIGABRT, "Fatal: SIGABRT (Aborted)\n", " FreeTwice"},
#endif
};

TEST(CrashHandlerTest, ARealCrashLeavesOneReadableReport) {
    for (const Death& death : kDeaths) {
        SCOPED_TRACE(death.way);
        const TempFolder profile;
        ChildProcess game({BuiltPath("test-bin/crasher"), profile.path, death.way});

        // WaitForExit gives 128 plus the signal for a child that a signal ended, so a SIGSEGV (11)
        // shows as 139. A handler that swallowed the signal and exited normally would fail here.
        EXPECT_EQ(game.WaitForExit(), 128 + death.signal);
        EXPECT_THAT(game.Output(), HasSubstr((profile / "crashes/crash-").string()));
        // ElementsAre with a single matcher also demands that there is exactly one report.
        EXPECT_THAT(
            Reports(profile),
            ElementsAre(AllOf(StartsWith(death.cause), HasSubstr("User: employee-7"),
                              HasSubstr("current_scene = Lab"), HasSubstr("Pulled the lever"),
                              ContainsRegex(fmt::format("{}[^\n]* at [^\n]*Main.cpp:[0-9]+", death.frame)))));
    }
}

TEST(CrashHandlerTest, WithoutTheTraceProgramTheReportHasBareAddresses) {
    const TempFolder profile;
    // The copy sits in a folder of its own, so nothing that is built beside the original can be
    // found next to it.
    const Path alone = profile / "bin/crasher";
    create_directory(alone.parent_path());
    copy_file(BuiltPath("test-bin/crasher"), alone);
    ChildProcess game({alone, profile.path, "fault"});

    EXPECT_EQ(game.WaitForExit(), 128 + SIGSEGV);
    EXPECT_THAT(Reports(profile), ElementsAre(ContainsRegex("innermost first:\n[^\n]*crasher.*0x[0-9a-f]+")));
}

TEST(CrashHandlerTest, NothingIsWrittenWithoutACrashOrWithCollectionOff) {
    const TempFolder profile;
    EXPECT_EQ(ChildProcess({BuiltPath("test-bin/crasher"), profile.path, "live"}).WaitForExit(), 0);
    // A fourth argument turns collection off before the fault. The process must still die of the
    // same signal.
    EXPECT_EQ(ChildProcess({BuiltPath("test-bin/crasher"), profile.path, "fault", "off"}).WaitForExit(),
              128 + SIGSEGV);
    EXPECT_FALSE(exists(profile / "crashes"));
}

using CrashReporterTest = DeviceTest;

TEST_F(CrashReporterTest, SurvivedExceptionsAreReportedAtQuitWithTheNewestContext) {
    CrashContext& context = Service<CrashReporter>().Context();
    // A hundred of each overfill both lists. The expected report lacks key64, so the oldest keys
    // stay, while the breadcrumbs run from step 36 to step 99, the newest 64.
    for (int index = 0; index < 100; ++index) {
        context.SetKey(fmt::format("key{}", index), "old");
        context.AddBreadcrumb(fmt::format("step {}.", index));
    }
    // A key that is already held can still change when the list is full, and it keeps its place
    // after key0.
    context.SetKey("key1", "new");
    context.AddException("the lever came off");
    Stop();

    EXPECT_THAT(Reports(profile),
                ElementsAre(AllOf(StartsWith("Non-fatal"), HasSubstr("key0 = old\n  key1 = new\n"),
                                  Not(HasSubstr("key64")), HasSubstr("first:\n  step 36.\n  step 37."),
                                  HasSubstr("step 99.\n\n"), HasSubstr("the lever came off"))));
}

} // namespace
} // namespace drennholt
