/*
 * Builds layouts and levels from small flows written in YAML, without a world or a device.
 * MakeFlow joins two room texts with a level text whose size the test chooses, so one flow can be
 * roomy, cramped or hopeless. The tests then count rooms, passages and tagged points. Since the
 * outcome depends on the seed, they compare exact results for equal seeds and bounds for the rest.
 */
#include "engine/dungeon/Level.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

#include <list>

namespace drennholt {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

// Each hall gets ten points tagged either Left or Right, ten chances of a Rare one, and a lamp
// that is dead. The tests below count on these numbers.
constexpr std::string_view kHall = R"(
rooms: [{from: [-3, 0, -4], to: [3, 3, 4], style: lab}]
doorways: [{at: [1, 0, -4]}, {at: [0, 0, 4]}, {at: [3, 0, 2]}, {at: [-3, 0, -1.3]}]
props:
  - {oneOf: [{tag: Left}, {tag: Right}], repeat: {count: 10, step: [0, 0, 0.1]}}
  - {tag: Rare, chance: 0.1, repeat: {count: 10, step: [0, 0, 0.1]}}
  - {group: [{lamp: {}}], state: Dead}
)";
// Two boxes that form an L. Its size of 6.1 keeps the layout from relying on whole metres, and it
// may be used four times at most.
constexpr std::string_view kBend = R"(
rooms: [{from: [0, 0, 0], to: [2, 3, 7], style: lab}, {from: [2, 0, 5], to: [6.1, 3, 7], style: lab}]
doorways: [{at: [1, 0, 0]}, {at: [6.1, 0, 6]}, {at: [0, 0, 4]}]
most: 4
)";

class Layouts : public testing::Test {
protected:
    Flow MakeFlow(int size, std::string_view bend = kBend) {
        // Returns a pointer into files, which must stay valid while later texts are added. A list
        // keeps its elements in place as it grows; a vector could move them.
        const auto parse = [this](std::string_view yaml) {
            return &files.emplace_back(DataNode::Parse(yaml, "test.yaml"));
        };
        // Doubled braces come out of fmt as single ones. Only the lone pair after size is filled
        // in.
        const std::string level = fmt::format(R"(
wall: 0.3
doorways: {{door: {{size: [1.4, 2.2], style: lab}}}}
flow:
  start: hall
  path: {{length: [10, 12], rooms: {{hall: 2, bend: 1}}}}
  branches: {{count: [3, 4], length: [1, 2], rooms: {{hall: 1, bend: 1}}}}
  loops: {{count: [2, 3], longest: 12}}
  size: {}
)",
                                              size);
        return Flow(*parse(level), {{"hall", parse(kHall)}, {"bend", parse(bend)}});
    }

    std::list<DataNode> files;
};

// Peers build a level each for themselves. If this changes, builds from before and after cannot play
// together.
TEST_F(Layouts, AreTheSameOnEveryMachine) {
    const Flow flow = MakeFlow(60);
    EXPECT_EQ(Layout::Generate(flow, 20260105).Hash(), 17428166990978089140u);
    EXPECT_NE(Layout::Generate(flow, 20260106).Hash(), Layout::Generate(flow, 20260105).Hash());
}

TEST_F(Layouts, HaveThePathBranchesAndLoopsThatTheFlowAsksFor) {
    const Flow flow = MakeFlow(60);
    for (int seed = 0; seed < 50; ++seed) {
        SCOPED_TRACE(seed);
        const Layout layout = Layout::Generate(flow, seed);
        // The path is at least 10 rooms long and comes first in the list, so rooms 0 to 10 must
        // form a chain.
        for (std::size_t room = 0; room < 10; ++room)
            EXPECT_THAT(layout.rooms.at(room).neighbours, testing::Contains(room + 1));
        // The start, the shortest path, and three branches of at least one room each.
        EXPECT_GE(layout.rooms.size(), 1u + 10 + 3);
        // Joining n rooms without a loop takes n - 1 passages, and each one beyond that closes a
        // loop. With 14 rooms, 15 or 16 passages are right.
        EXPECT_THAT(layout.passages.size() - (layout.rooms.size() - 1), testing::AnyOf(2u, 3u));
        EXPECT_LE(std::ranges::count(layout.rooms, flow.rooms.at("bend"), &Layout::Room::kind), 4);
    }
}

TEST_F(Layouts, CompleteWhenTheFlowCannotFit) {
    const Layout cramped = Layout::Generate(MakeFlow(18), 7);
    // What did not fit is counted instead of thrown, and the layout is still usable.
    EXPECT_GT(cramped.shortfall, 0);
    EXPECT_GT(cramped.rooms.size(), 1u);
    // With no space for anything else, the start room remains.
    EXPECT_EQ(Layout::Generate(MakeFlow(1), 7).rooms.size(), 1u);
}

TEST_F(Layouts, AreFurnishedByTheSeedAlone) {
    const Flow flow = MakeFlow(60);
    const Level level(flow, 3);
    const auto lefts = [](const Level& from) {
        std::vector<Vec3> points;
        for (const Stance& pose : from.Tagged("Left"))
            points.push_back(pose.position);
        return points;
    };
    EXPECT_EQ(lefts(level), lefts(Level(flow, 3)));
    // The same rooms with another seed: only the furnishing can differ.
    EXPECT_NE(lefts(level), lefts(Level(flow, level.layout, 4)));

    const std::size_t copies = 10 * std::ranges::count(level.layout.rooms, flow.start, &Layout::Room::kind);
    // Each copy picks exactly one of the two tags, so together they account for all copies.
    EXPECT_EQ(level.Tagged("Left").size() + level.Tagged("Right").size(), copies);
    // Rare has as many tries as Left and Right together, at one in ten. With 5 halls that is 50
    // tries and about 5 hits, where fewer than 12 are allowed.
    EXPECT_THAT(level.Tagged("Rare").size(), testing::AllOf(testing::Gt(0u), testing::Lt(copies / 4)));
    // The halls do have lamps, but dead ones must not be tagged as lit.
    EXPECT_TRUE(level.Tagged(Level::kLampTag).empty());
}

TEST_F(Layouts, RefuseARoomThatCouldNotBeJoined) {
    // A door is 1.4 wide and 2.2 high. At 0.5 it would begin at -0.2, past the corner; a metre up,
    // it would end at 3.2, above the ceiling. Doors at 2 and 3 both cover 2.3 to 2.7. The flow
    // defines only the kind door, so gate is unknown.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"[{at: [2, 0, 2]}]", "must lie in an outer wall"},
        {"[{at: [0.5, 0, 0]}]", "must lie in an outer wall"},
        {"[{at: [2, 1, 0]}]", "must lie in an outer wall"},
        {"[{at: [2, 0, 0]}, {at: [3, 0, 0]}]", "overlaps an earlier one"},
        {"[{at: [2, 0, 0], kind: gate}]", "no such kind of doorway"},
    };
    for (const auto& [doorways, complaint] : cases) {
        const std::string room =
            fmt::format("rooms: [{{from: [0, 0, 0], to: [4, 3, 4], style: lab}}]\ndoorways: {}", doorways);
        // The complaint comes while the flow is being made, before any seed is tried.
        EXPECT_THAT([&] { MakeFlow(60, room); }, ThrowsMessage<AssetError>(HasSubstr(std::string(complaint))))
            << doorways;
    }
}

} // namespace
} // namespace drennholt
