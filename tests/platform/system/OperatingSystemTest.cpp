/*
 * Checks which addresses may be handed to the desktop and how they get there. The first test uses
 * a fake that records what it would have opened. The second uses the real service with a PATH that
 * leads to an empty folder, then puts a script named xdg-open there to catch the arguments. Since
 * the opener runs as a separate process, its effects are polled for.
 */
#include "support/FakeOperatingSystem.h"
#include "support/TestDevice.h"

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace drennholt {
namespace {

using testing::ElementsAre;

// Looks every 5 milliseconds for up to 30 seconds. The condition is called many times, so it must
// be harmless to repeat.
bool Eventually(const std::function<bool()>& condition) {
    for (const double end = MonotonicSeconds() + 30; MonotonicSeconds() < end;) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

/// Its PATH holds nothing but what the test puts there.
class OperatingSystemTest : public DeviceTest {
protected:
    // Members are initialised before this body runs, so oldPath has already read the real PATH
    // when it is replaced here.
    OperatingSystemTest() { setenv("PATH", programs.path.c_str(), 1); }
    ~OperatingSystemTest() override { setenv("PATH", oldPath.c_str(), 1); }

    TempFolder programs;
    std::string oldPath = std::getenv("PATH");
};

TEST_F(OperatingSystemTest, OpensOnlyWebAddresses) {
    FakeOperatingSystem& system = FakeOperatingSystem::Install();
    for (const char* address : {"", "example.org", "file:///etc/passwd", "javascript://%0aalert(1)",
                                "--new-window=http://a.org", " http://a.org", "http://", "http:///etc/passwd",
                                "https://a.org --flag", "https://a.org\n", "https://a.org/\xff"})
        EXPECT_FALSE(system.OpenAddress(address)) << address;
    // The length of 15 is given because a plain C string would end at the zero byte: 13 characters
    // of address, the zero and the b.
    EXPECT_FALSE(system.OpenAddress(std::string_view("https://a.org\0b", 15)));

    EXPECT_TRUE(system.OpenAddress("http://a.org"));
    EXPECT_TRUE(system.OpenAddress("HTTPS://a.org/é?b=1#c"));
    EXPECT_THAT(system.opened, ElementsAre("http://a.org", "HTTPS://a.org/é?b=1#c"));
}

TEST_F(OperatingSystemTest, TheOpenerGetsTheAddressUntouchedAndIsReaped) {
    // A shell would expand or trip over these characters, so they arrive unchanged only if no
    // shell reads them.
    const std::string address = "https://a.org/?q=$(exit)&r=`exit`;'\"";
    OperatingSystem& system = Service<OperatingSystem>();
    EXPECT_FALSE(system.OpenAddress(address));
    EXPECT_TRUE(device->Logged(LogLevel::Warning, "found nothing to open"));

    // The script ends each argument with a bar, so the address followed by one bar shows that
    // there was a single argument, neither split nor joined by a flag.
    WriteFileAtomically(programs / "xdg-open", "#!/bin/sh\nprintf '%s|' \"$@\" > \"$0.got\"\n");
    permissions(programs / "xdg-open", std::filesystem::perms::owner_all);
    EXPECT_TRUE(system.OpenAddress(address));
    EXPECT_TRUE(Eventually([&] { return ReadFile(programs / "xdg-open.got") == address + "|"; }));

    // This fails once there is no child at all, running or dead, and reaps none itself.
    siginfo_t child{};
    EXPECT_TRUE(Eventually([&] { return waitid(P_ALL, 0, &child, WEXITED | WNOHANG | WNOWAIT) < 0; }));
}

} // namespace
} // namespace drennholt
