// crasher PROFILE WAY [off]
// Dies for CrashHandlerTest, in one of several ways; "off" switches collection off first.

#include "platform/crashes/CrashHandler.h"
#include "platform/crashes/CrashReporter.h"

#include <sys/mman.h>
#include <sys/resource.h>

#include <cstdlib>
#include <stdexcept>
#include <thread>

// The compiler must keep each of these as a frame of its own, and the sanitizers must leave them to us.
#define KEEP_FRAME [[gnu::noinline, clang::optnone]]

KEEP_FRAME void TouchForbiddenPage() {
    *static_cast<char*>(mmap(nullptr, 1, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)) = 1;
}

KEEP_FRAME void RecurseForEver(bool deeper) {
    if (deeper)
        RecurseForEver(deeper);
}

KEEP_FRAME void ThrowToNobody() {
    throw std::out_of_range("no such slot");
}

KEEP_FRAME void FreeTwice() {
    // With a second thread about, the allocator finds this out while it holds its lock.
    std::thread([] {}).join();
    void* block = std::malloc(4096);
    [[maybe_unused]] void* neighbour = std::malloc(4096);
    std::free(block);
    std::free(block);
}

int main(int argc, char** argv) {
    using namespace drennholt;
    const rlimit noCoreDump{};
    const rlimit smallStack{1 << 20, 1 << 20};
    setrlimit(RLIMIT_CORE, &noCoreDump);
    setrlimit(RLIMIT_STACK, &smallStack);

    Device device({.profileFolder = argv[1]});
    const CrashHandler handler(device);
    CrashContext& context = device.Get<CrashReporter>().Context();
    context.collectionEnabled = argc < 4;
    context.SetUserId("employee-7");
    context.SetKey("current_scene", "Lab");
    context.AddBreadcrumb("Pulled the lever");

    const std::string_view way = argv[2];
    if (way == "fault")
        TouchForbiddenPage();
    if (way == "fault-on-thread")
        std::thread(TouchForbiddenPage).join();
    if (way == "fault-while-closing") {
        device.Shutdown();
        TouchForbiddenPage();
    }
    if (way == "overflow")
        RecurseForEver(true);
    if (way == "throw")
        ThrowToNobody();
    if (way == "free-twice")
        FreeTwice();
}
