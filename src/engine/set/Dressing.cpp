/*
 * Turns the entries of a set file into a tree and then places that tree in a SetContents. Building
 * the tree draws nothing at random and keeps the chances as numbers. AddTo() makes the copies of
 * an entry, and AddCopy() places one copy and calls AddTo() on its members, so poses multiply and
 * lamp odds pass down from holder to member. One Random goes through the whole walk, so the order
 * of the draws affects the result.
 */
#include "engine/set/Dressing.h"

namespace drennholt {

namespace {

// The depth grows by one with each list, group, use or alternative, so a group that uses itself
// fails here instead of recursing without end.
constexpr int kDeepestNesting = 16;

/// None for an entry that only holds others.
std::shared_ptr<const Prop> ReadProp(const DataNode& node, Kit& kit) {
    Prop prop;
    if (const DataNode* name = node.Find("prop"))
        prop = kit.PropNamed(*name);
    if (const DataNode* style = node.Find("arch"))
        prop.block = {ReadBox(node), kit.StyleNamed(*style), true};
    if (const DataNode* style = node.Find("block")) {
        prop.block = {ReadBox(node), kit.StyleNamed(*style)};
        prop.solids = {prop.block->box};
        prop.ground = prop.block->style->ground;
    }
    // Comes after the block, so that a `solid` or `ground` in the entry replaces what the block
    // set.
    prop.Read(node);
    if (!prop.model && !prop.block && !prop.lamp && !prop.NeedsObject(Lamp::State::Lit))
        return nullptr;
    return std::make_shared<const Prop>(std::move(prop));
}

// Copies all offsets so far along a new row: {0} with count 3 and step (2, 0, 0) gives x = 0, 2,
// 4, and a second row of count 2 makes six. A count of 0 leaves no copies.
std::vector<Vec3> Repeated(std::span<const Vec3> offsets, const DataNode& repeat) {
    repeat.AllowOnly({"count", "step"});
    std::vector<Vec3> all;
    for (int copy = 0; copy < repeat.Get<int>("count"); ++copy)
        for (const Vec3 offset : offsets)
            all.push_back(offset + repeat.Get<Vec3>("step") * static_cast<float>(copy));
    return all;
}

} // namespace

void LampOdds::Read(const DataNode& node) {
    node.Read("dead", dead);
    node.Read("flickering", flickering);
}

Lamp::State LampOdds::Draw(Random& random) const {
    // One draw is split into ranges: with dead 0.1 and flickering 0.3, a draw of 0.05 is dead,
    // 0.25 flickers and 0.7 is lit.
    const float draw = random.Value();
    if (draw < dead)
        return Lamp::State::Dead;
    return draw < dead + flickering ? Lamp::State::Flickering : Lamp::State::Lit;
}

Dressing::Dressing(const DataNode& node, Kit& kit, int depth) {
    if (depth > kDeepestNesting)
        node.Fail("a group uses itself");
    if (node.IsList()) {
        for (const DataNode& item : node.Items())
            members.push_back({item, kit, depth + 1});
        return;
    }

    node.AllowOnly({"prop", "model", "block",        "arch",      "from",    "to",    "solid", "ground",
                    "lamp", "sound", "flickerSound", "particles", "tag",     "group", "use",   "oneOf",
                    "at",   "turn",  "repeat",       "chance",    "scatter", "spin",  "state"});
    prop = ReadProp(node, kit);
    if (const DataNode* group = node.Find("group"))
        members.push_back({*group, kit, depth + 1});
    if (const DataNode* name = node.Find("use"))
        members.push_back({kit.GroupNamed(*name), kit, depth + 1});
    for (const DataNode& item : node.Items("oneOf"))
        alternatives.push_back({item, kit, depth + 1});
    ReadVariation(node);
}

void Dressing::ReadVariation(const DataNode& node) {
    pose = Stance::From(node);
    if (const DataNode* repeat = node.Find("repeat"))
        for (const DataNode& row : repeat->IsList() ? repeat->Items() : std::span(repeat, 1))
            offsets = Repeated(offsets, row);
    node.Read("chance", chance);
    node.Read("scatter", scatter);
    node.Read("spin", spin);
    if (const DataNode* written = node.Find("state"))
        state = written->As<Lamp::State>();
}

void Dressing::Add(Prop fixed, const Stance& where, std::optional<Lamp::State> fixedState) {
    Dressing& member = members.emplace_back();
    member.prop = std::make_shared<const Prop>(std::move(fixed));
    member.pose = where;
    member.state = fixedState;
}

void Dressing::AddTo(SetContents& set, const Stance& holder, const LampOdds& odds, Random& random) const {
    for (const Vec3 offset : offsets) {
        if (!random.Chance(chance))
            continue;
        const Vec3 stray{random.Range(-scatter.x, scatter.x), 0, random.Range(-scatter.y, scatter.y)};
        const Quat turn = Euler(0, random.Range(-spin, spin), 0);
        // The offset is not turned by the entry's own rotation, so a row runs along the holder's
        // axes. The spin comes after that rotation, about the holder's vertical.
        AddCopy(set, holder * Stance{pose.position + offset + stray, turn * pose.rotation}, odds, random);
    }
}

void Dressing::AddCopy(SetContents& set, const Stance& where, const LampOdds& odds, Random& random) const {
    // The argument of value_or() is worked out first, so a lamp uses up a draw even when its state
    // is written down.
    if (prop)
        set.props.push_back({prop, where, state.value_or(prop->lamp ? odds.Draw(random) : Lamp::State::Lit)});

    // A written state becomes a certainty for the members, unless one writes its own: flickering
    // gives odds of 0 and 1.
    const LampOdds inner = state ? LampOdds{state == Lamp::State::Dead ? 1.0f : 0.0f,
                                            state == Lamp::State::Flickering ? 1.0f : 0.0f}
                                 : odds;
    for (const Dressing& member : members)
        member.AddTo(set, where, inner, random);
    if (!alternatives.empty())
        random.Pick(alternatives).AddTo(set, where, inner, random);
}

} // namespace drennholt
