/*
 * Sends pings over a bad simulated line and checks the answers' delay, loss, order and doubles,
 * and that the seed alone decides them.
 */
#include "net/transport/MemoryNetwork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace drennholt {
namespace {

/// The numbers of 1,000 pings, in the order in which their answers came.
std::vector<double> Answers(std::uint64_t seed) {
    MemoryNetwork network(seed);
    const auto link =
        network.AddLine({.delay = 0.2, .jitter = 0.1, .loss = 0.25f, .duplicates = 0.1f})->Connect("eu");
    std::vector<double> answers;
    // The last 200 steps send nothing and give late answers another second.
    for (int step = 0; step < 1200; ++step) {
        if (step < 1000)
            link->Send(protocol::Delivery::Unreliable,
                       protocol::Encode(protocol::Ping{static_cast<double>(step)}));
        network.Step(0.005);
        for (const Bytes& bytes : link->Receive()) {
            answers.push_back(std::get<protocol::Pong>(protocol::Decode(bytes)).sentAt);
            // Two delays of 0.2 s are 80 steps of 0.005 s. The step that sends a ping is the first
            // of them, which leaves a difference of 79.
            EXPECT_GE(step - answers.back(), 79);
        }
    }
    return answers;
}

TEST(MemoryNetworkTest, ItDelaysLosesReordersAndDoublesAsItsSeedSays) {
    const std::vector<double> answers = Answers(1);
    const std::set<double> distinct(answers.begin(), answers.end());
    // A ping and its answer must both get through, each with a chance of 0.75: about 562 of 1,000.
    EXPECT_NEAR(distinct.size(), 1000 * 0.75 * 0.75, 60);
    EXPECT_GT(answers.size(), distinct.size() + 50);
    EXPECT_FALSE(std::ranges::is_sorted(answers));
    EXPECT_EQ(answers, Answers(1));
    EXPECT_NE(answers, Answers(2));
}

} // namespace
} // namespace drennholt
