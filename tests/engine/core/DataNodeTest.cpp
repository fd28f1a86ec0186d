/*
 * Turns short YAML texts into a plain struct through DataNode and compares the result, or the
 * error, with what is expected. ReadLamp does the parsing for both tests, so the good text and the
 * bad ones take the same path. The errors are compared by part of their text, because file, line
 * and field are what an author of data goes by.
 */
#include "engine/core/DataNode.h"

#include "engine/core/Assets.h"

#include <gmock/gmock.h>

namespace drennholt {
namespace {

enum class Mood { Calm, Level8 = 4 };

struct Lamp {
    int watts = 0;
    Mood mood = Mood::Calm;
    Color color;
    Vec3 at{};
};

Lamp ReadLamp(std::string_view yaml) {
    const DataNode file = DataNode::Parse(yaml, "lamps.yaml");
    const DataNode& node = file["lamp"];
    node.AllowOnly({"watts", "mood", "color", "at"});
    // Only watts has no fallback, so leaving it out throws. The others fall back when absent, but
    // a value that is present and wrong still throws.
    return {node.Get<int>("watts"), node.Get("mood", Mood::Calm), node.Get("color", kWhite),
            node.Get("at", kUp)};
}

TEST(DataNode, ReadsTypedFieldsWithDefaults) {
    const Lamp lamp = ReadLamp("lamp: {watts: 40, mood: Level8, color: '#ff000080'}");
    EXPECT_EQ(lamp.watts, 40);
    EXPECT_EQ(lamp.mood, Mood::Level8);
    // The last byte is alpha: 0x80 is 128 of 255. The quotes in the YAML matter, since a bare #
    // after a space starts a comment.
    EXPECT_EQ(lamp.color, (Color{1, 0, 0, 128.0f / 255}));
    EXPECT_EQ(lamp.at, kUp);
}

TEST(DataNode, AMistakeNamesItsFileLineAndField) {
    const std::pair<const char*, const char*> cases[] = {
        {"\nlamp:\n  mood: Calm", "lamps.yaml:2: lamp: lacks the field \"watts\""},
        {"lamp:\n  watts: many", "lamps.yaml:2: watts: must be a whole number"},
        {"lamp:\n  watts: 4294967296", "lamps.yaml:2: watts: must be a whole number"},
        {"lamp:\n  watts: 1\n  watts: 2", "lamps.yaml:3: watts: is given twice"},
        {"lamp:\n  watts: 1\n  colour: red", "lamps.yaml:3: colour: is not one of the fields"},
        {"lamp:\n  watts: 1\n  color: #ff0000", "lamps.yaml:3: color: has no value"},
        {"lamp:\n  watts: 1\n  mood: Cross", "lamps.yaml:3: mood: \"Cross\" is not one of: Calm Level8"},
        {"lamp:\n  watts: 1\n  at: [1, 2]", "lamps.yaml:3: at: must be a list of three"},
        {"lamp:\n  watts: 1\n at: 3", "lamps.yaml:3: "},
        {"lamp: &self [*self]", "nested too deeply"},
    };
    for (const auto& [yaml, message] : cases)
        EXPECT_THAT([&] { ReadLamp(yaml); }, testing::ThrowsMessage<AssetError>(testing::HasSubstr(message)));
    EXPECT_THROW(DataNode::Load("data/absent.yaml"), AssetError);
}

} // namespace
} // namespace drennholt
