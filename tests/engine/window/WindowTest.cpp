/*
 * Checks that a window made with no display fails with advice, and that pacing frames takes real
 * time but hardly any processor time.
 */
#include "engine/window/Window.h"

#include "engine/window/FramePacer.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <ctime>

namespace drennholt {
namespace {

TEST(Window, WithNoDisplayPointsToThePlaytest) {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER"})
        unsetenv(variable);
    EXPECT_THAT([] { Window("Test"); },
                testing::ThrowsMessage<CannotDraw>(testing::HasSubstr("./run playtest")));
}

TEST(FramePacer, SleepsThroughWhatIsLeftOfAFrame) {
    // The clock counts processor time, so a pacer that spun instead of sleeping would break the
    // limit of 0.05 s.
    const std::clock_t start = std::clock();
    FramePacer pacer;
    double seconds = 0;
    for (int frame = 0; frame < 6; ++frame)
        seconds += pacer.Wait(30);
    // Six frames at 30 a second last 6 / 30 = 0.2 s.
    EXPECT_GT(seconds, 0.199);
    EXPECT_LT(static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC, 0.05);
}

} // namespace
} // namespace drennholt
