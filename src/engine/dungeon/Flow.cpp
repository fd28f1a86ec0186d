/*
 * Loads a level's rules and rooms into a checked `Flow`. `Load` gathers the room files and passes
 * them to the constructor, which reads in the order of what depends on what: lamp odds and
 * doorways, then the rooms that use them, then the rules that name the rooms. A value that breaks
 * a rule is reported through `Fail` on the node it came from.
 */
#include "engine/dungeon/Flow.h"

#include "engine/set/Rock.h"

#include <fmt/core.h>

namespace drennholt {

namespace {

/// A room's colliders reach this far into its walls.
constexpr float kThinnestWall = 0.2f;

// [2, 5] is from 2 to 5 with both ends possible, and [3, 3] is always 3. A list of another length,
// a negative number or a falling pair such as [5, 2] fails.
Flow::Count ReadCount(const DataNode& node) {
    const auto ends = node.As<std::vector<int>>();
    if (ends.size() != 2 || ends[0] < 0 || ends[1] < ends[0])
        node.Fail("must be [least, most]");
    return {ends[0], ends[1]};
}

std::shared_ptr<const RoomKind> RoomNamed(const Flow& flow, std::string_view name, const DataNode& where) {
    const auto found = flow.rooms.find(name);
    if (found == flow.rooms.end())
        where.Fail("the level has no such room");
    return found->second;
}

std::vector<Flow::Choice> ReadChoices(const Flow& flow, std::span<const DataNode> weights) {
    std::vector<Flow::Choice> choices;
    for (const DataNode& weight : weights) {
        // With no weight below 1, a draw from a list that is not empty has a total above 0 to draw
        // from.
        if (weight.As<int>() < 1)
            weight.Fail("a weight must be 1 or more");
        choices.push_back({RoomNamed(flow, weight.Key(), weight), weight.As<int>()});
    }
    return choices;
}

Flow::Line ReadLine(const Flow& flow, const DataNode& node) {
    return {ReadCount(node["length"]), ReadChoices(flow, node["rooms"].Fields()),
            ReadChoices(flow, node.Fields("ends"))};
}

void ReadRules(Flow& flow, const DataNode& rules) {
    rules.AllowOnly({"start", "path", "branches", "loops", "size"});
    rules["path"].AllowOnly({"length", "rooms", "ends"});
    rules["branches"].AllowOnly({"count", "length", "rooms", "ends"});
    rules["loops"].AllowOnly({"count", "longest"});
    flow.start = RoomNamed(flow, rules.Get<std::string>("start"), rules["start"]);
    flow.path = ReadLine(flow, rules["path"]);
    flow.branch = ReadLine(flow, rules["branches"]);
    flow.branches = ReadCount(rules["branches"]["count"]);
    flow.loops = ReadCount(rules["loops"]["count"]);
    flow.longestLoopPassage = ToGrid(rules["loops"].Get<float>("longest"));
    flow.size = ToGrid(rules.Get<float>("size"));
}

} // namespace

std::vector<std::string> Flow::Names() {
    return ListAssets("levels", "");
}

std::vector<std::string> Flow::RoomNames(std::string_view level) {
    return ListAssets(fmt::format("levels/{}/rooms", level), ".yaml");
}

std::shared_ptr<const Flow> Flow::Load(std::string_view level) {
    return CachedAsset<Flow>(level, [level] {
        std::map<std::string, const DataNode*> roomFiles;
        for (const std::string& room : RoomNames(level))
            roomFiles[room] = &DataNode::Load(fmt::format("levels/{}/rooms/{}.yaml", level, room));
        return Flow(DataNode::Load(fmt::format("levels/{}/level.yaml", level)), roomFiles);
    });
}

Flow::Flow(const DataNode& file, const std::map<std::string, const DataNode*>& roomFiles)
    : wall(ToGrid(file.Get<float>("wall"))) {
    file.AllowOnly({"atmosphere", "flow", "wall", "failing", "doorways", "styles", "props", "groups"});
    // Compared in whole centimetres, as the layout uses it: 0.2 becomes 20 and passes, 0.19
    // becomes 19 and fails.
    if (wall < ToGrid(kThinnestWall))
        file["wall"].Fail(fmt::format("must be at least {}", kThinnestWall));

    // Without this field the odds keep their defaults and `blackout` stays 0.
    if (const DataNode* failing = file.Find("failing")) {
        failing->AllowOnly({"dead", "flickering", "blackout"});
        lampOdds.Read(*failing);
        failing->Read("blackout", blackout);
    }

    Kit kit(&file);
    std::vector<std::shared_ptr<const DoorwayKind>> doorways;
    for (const DataNode& node : file["doorways"].Fields()) {
        // The rooms are given these same objects, and the layout joins two doorways only when they
        // point to the same kind.
        doorways.push_back(std::make_shared<const DoorwayKind>(node, kit));
        if (doorways.back()->style->rough && !IsOnRockGrid(ToMetres({wall, 0, 0})))
            file["wall"].Fail("must be whole or half metres, since a doorway is rough");
    }
    if (doorways.empty())
        file["doorways"].Fail("there must be at least one");

    for (const auto& [name, roomFile] : roomFiles)
        rooms[name] = std::make_shared<const RoomKind>(name, *roomFile, kit, doorways, lampOdds);
    // Last, since the rules look rooms up by name in the finished map.
    ReadRules(*this, file["flow"]);
}

} // namespace drennholt
