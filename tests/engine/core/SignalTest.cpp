/*
 * Checks what happens to references and signals when objects die or connections change at awkward
 * moments. Listener adds up what it hears, so its sum shows which raises reached it.
 */
#include "engine/core/Signal.h"

#include <gtest/gtest.h>

namespace drennholt {
namespace {

struct Listener : Referable {
    void Hear(int value) { sum += value; }
    int sum = 0;
};

TEST(Ref, TurnsEmptyWithItsTargetAndThenThrows) {
    auto target = std::make_unique<Listener>();
    const Ref<Listener> ref = *target;
    // A copy of another type follows the target by itself: it turns empty as well.
    const Ref<const Referable> asBase = ref;
    EXPECT_EQ(ref, target.get());

    target.reset();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(asBase);
    EXPECT_THROW(ref->Hear(1), std::logic_error);
}

TEST(Signal, AHandlerMayChangeWhoListensInTheMiddleOfARaise) {
    Signal<int> signal;
    Listener first, leaver, latecomer, last;
    auto doomed = std::make_unique<Listener>();

    // Runs first and changes the list while the signal is still walking it. It also disconnects
    // itself, so the second raise does not repeat the changes.
    signal.Connect(&first, [&](int) {
        signal.Disconnect(&first);
        signal.Disconnect(&leaver);
        signal.Connect(&latecomer, &Listener::Hear);
        doomed.reset();
    });
    for (Listener* listener : {&leaver, doomed.get(), &last})
        signal.Connect(listener, &Listener::Hear);

    signal(1);
    signal(10);
    EXPECT_EQ(leaver.sum, 0);
    // Connected during the first raise, it hears only the second: 10, not 11.
    EXPECT_EQ(latecomer.sum, 10);
    EXPECT_EQ(last.sum, 11);
}

TEST(Signal, AHandlerMayDestroyTheSignal) {
    auto signal = std::make_unique<Signal<int>>();
    Listener listener;
    signal->Connect(&listener, [&](int) { signal.reset(); });
    signal->Connect(&listener, &Listener::Hear);
    (*signal)(3);
    // The second handler still hears the value, though the first has destroyed the signal.
    EXPECT_EQ(listener.sum, 3);
}

} // namespace
} // namespace drennholt
