/*
 * Checks that messages come back from Encode and Decode as they went in, that cut or padded ones
 * are refused, and how much precision poses may lose on the way.
 */
#include "net/protocol/Messages.h"

#include "engine/core/Random.h"

#include <gtest/gtest.h>

namespace drennholt::protocol {
namespace {

TEST(MessagesTest, IntegersSurviveAtTheirEdges) {
    using Limits = std::numeric_limits<int>;
    // 63 and -64 are the last values to fit seven signed bits, 64 and -65 the first that do not,
    // so a variable-length code would be tried on both sides of a step.
    for (const int value : {0, -1, 63, 64, -64, -65, Limits::min(), Limits::max()})
        EXPECT_EQ(std::get<Voice>(Decode(Encode(Voice{value}))).speaker, value);
}

TEST(MessagesTest, AMessageThatIsCutShortOrPaddedIsRefused) {
    Bytes whole = Encode(Welcome{{"Room", "eu", {{"a", "b"}}, 1, 4}, {1, 300}, 1.5, 2.5});
    // Each proper prefix is tried, the empty one included, so a cut inside a field counts as much
    // as one between fields.
    for (std::size_t length = 0; length < whole.size(); ++length)
        EXPECT_THROW(Decode(ByteView(whole).first(length)), ProtocolError) << length;
    EXPECT_EQ(Encode(Decode(whole)), whole);
    whole.push_back(0);
    EXPECT_THROW(Decode(whole), ProtocolError);
}

TEST(MessagesTest, PosesKeepToEightMillimetresAndAThirdOfADegree) {
    Random random(1);
    for (int round = 0; round < 100; ++round) {
        PosePacket packet{.sender = 2, .time = random.Next()};
        for (std::size_t index = 0; index < kMaxPosesPerPacket; ++index) {
            // Odd poses turn about all axes, even ones about kUp alone.
            const Vec3 angles = random.InsideUnitSphere() * 360.0f * (index % 2 ? Vec3(1) : kUp);
            packet.updates.push_back({{random.Range(1, 4), random.Next()},
                                      static_cast<std::uint8_t>(index % kMaxTransformsPerObject),
                                      {packet.time, static_cast<std::uint8_t>(index % kTeleportCycle),
                                       random.InsideUnitSphere() * 2000.0f, Euler(angles)}});
        }
        const Bytes bytes = Encode(packet);
        // The packet is filled to kMaxPosesPerPacket, so the size is measured at its largest count
        // of poses.
        EXPECT_LT(bytes.size(), 1200);

        const auto copy = std::get<PosePacket>(Decode(bytes));
        ASSERT_EQ(copy.updates.size(), packet.updates.size());
        for (std::size_t index = 0; index < copy.updates.size(); ++index) {
            const auto &sent = packet.updates[index], &got = copy.updates[index];
            // Identity, time and teleport count must arrive exactly; only position and rotation
            // may be rounded.
            ASSERT_EQ(std::tie(got.object, got.transform, got.pose.time, got.pose.teleports),
                      std::tie(sent.object, sent.transform, sent.pose.time, sent.pose.teleports));
            ASSERT_LT(Distance(got.pose.position, sent.pose.position), 0.008f);
            ASSERT_LT(Angle(got.pose.rotation, sent.pose.rotation), 0.34f);
        }
    }
}

} // namespace
} // namespace drennholt::protocol
