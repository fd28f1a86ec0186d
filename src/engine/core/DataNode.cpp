/*
 * Turns YAML text into a tree of nodes that carry their file, line and key, and reads typed values
 * out of it. `Load` caches what `Parse` makes, and `Parse` has `DataParser` copy the yaml-cpp
 * tree, checking depth, UTF-8 and repeated keys on the way. Kinds and ranges are checked later,
 * when a caller asks for a value. Complaints go through `Fail`, which puts the place in front.
 */
#include "engine/core/DataNode.h"

#include "engine/core/Assets.h"
#include "engine/core/Text.h"

#include <fmt/format.h>
#include <yaml-cpp/yaml.h>

#include <charconv>
#include <unordered_set>

namespace drennholt {

class DataParser {
public:
    // `node` comes in with its file, line and key already set, so that `Fail` can name the place
    // at any step. A null matches none of the branches and keeps the kind `Nothing`.
    static DataNode Convert(const YAML::Node& source, DataNode node, int depth = 0) {
        // An alias can name the very node that holds it.
        constexpr int kDeepest = 64;
        // The root has depth 0, so 64 levels below it pass. Without the limit, such an alias would
        // recurse until the stack ran out.
        if (depth > kDeepest)
            node.Fail("is nested too deeply");

        if (source.IsScalar()) {
            node.kind = DataNode::Kind::Value;
            node.text = source.Scalar();
            if (!IsValidUtf8(node.text))
                node.Fail("is not valid UTF-8");
        } else if (source.IsSequence()) {
            node.kind = DataNode::Kind::List;
            // Items take the list's key, so a bad entry in `sizes` is reported as `sizes`, with
            // the entry's own line.
            for (const YAML::Node& item : source)
                node.children.push_back(Convert(item, Child(node, node.key, item), depth + 1));
        } else if (source.IsMap()) {
            node.kind = DataNode::Kind::Map;
            std::unordered_set<std::string> keys;
            for (const auto& field : source) {
                DataNode child = Child(node, field.first.Scalar(), field.first);
                // Without this check `Find` would return the first of two equal keys, and the
                // second would be lost unnoticed.
                if (!keys.insert(child.key).second)
                    child.Fail("is given twice");
                node.children.push_back(Convert(field.second, std::move(child), depth + 1));
            }
        }
        return node;
    }

private:
    static DataNode Child(const DataNode& parent, std::string key, const YAML::Node& place) {
        DataNode child;
        child.file = parent.file;
        // yaml-cpp counts lines from 0, editors from 1.
        child.line = place.Mark().line + 1;
        child.key = std::move(key);
        return child;
    }
};

const DataNode& DataNode::Load(std::string_view name) {
    // The cache keeps its entry for the life of the process, so the reference stays valid.
    return *CachedAsset<DataNode>(name,
                                  [&] { return Parse(ReadAsset(name), fmt::format("assets/{}", name)); });
}

DataNode DataNode::Parse(std::string_view yaml, std::string_view fileName) {
    DataNode root;
    root.file = std::make_shared<const std::string>(fileName);
    try {
        // `root` is copied, so it still has the file name if the catch needs it. An `AssetError`
        // from the conversion is no `YAML::Exception` and passes through with its own line.
        return DataParser::Convert(YAML::Load(std::string(yaml)), root);
    } catch (const YAML::Exception& error) {
        root.line = error.mark.line + 1;
        root.Fail(error.msg);
    }
}

std::span<const DataNode> DataNode::Items() const {
    // A field with nothing after its colon counts as an empty list.
    if (!IsList() && kind != Kind::Nothing)
        Fail("must be a list");
    return children;
}

std::span<const DataNode> DataNode::Fields() const {
    if (!IsMap() && kind != Kind::Nothing)
        Fail("must be a map of fields");
    return children;
}

std::span<const DataNode> DataNode::Items(std::string_view field) const {
    const DataNode* node = Find(field);
    return node ? node->Items() : std::span<const DataNode>();
}

std::span<const DataNode> DataNode::Fields(std::string_view field) const {
    const DataNode* node = Find(field);
    return node ? node->Fields() : std::span<const DataNode>();
}

const DataNode* DataNode::Find(std::string_view field) const {
    // `Fields` throws when this node is a list or a single value; a null node just has no fields
    // to search.
    for (const DataNode& child : Fields())
        if (child.key == field)
            return &child;
    return nullptr;
}

const DataNode& DataNode::operator[](std::string_view field) const {
    const DataNode* node = Find(field);
    if (!node)
        Fail(fmt::format("lacks the field \"{}\"", field));
    return *node;
}

void DataNode::AllowOnly(std::initializer_list<std::string_view> fields) const {
    for (const DataNode& child : Fields())
        if (std::ranges::find(fields, child.key) == fields.end())
            child.Fail(fmt::format("is not one of the fields: {}", fmt::join(fields, " ")));
}

void DataNode::Fail(std::string_view problem) const {
    // With a key this reads like `assets/data/items.yaml:12: price: must be a number`.
    throw AssetError(
        fmt::format("{}:{}: {}{}{}", file ? *file : "", line, key, key.empty() ? "" : ": ", problem));
}

const std::string& DataNode::Text() const {
    if (kind == Kind::Nothing)
        Fail("has no value (a \"#\" begins a comment unless it is quoted)");
    if (kind != Kind::Value)
        Fail("must be a single value");
    return text;
}

void DataNode::ReadInto(bool& value) const {
    // YAML's other spellings, such as yes or True, are refused.
    if (Text() != "true" && Text() != "false")
        Fail("must be true or false");
    value = Text() == "true";
}

void DataNode::ReadInto(int& value) const {
    const std::optional<std::int64_t> number = ParseInteger(Text());
    // 3000000000 fits in 64 bits but is changed by saturating, so it is refused before the cast
    // could alter it.
    if (!number || *number != SaturateToInt(*number))
        Fail("must be a whole number of at most 32 bits");
    value = static_cast<int>(*number);
}

void DataNode::ReadInto(float& value) const {
    const auto number = As<double>();
    // 1e39 is a valid double, but casting it to a float that cannot hold it is undefined
    // behaviour.
    if (std::abs(number) > std::numeric_limits<float>::max())
        Fail("is too large");
    value = static_cast<float>(number);
}

void DataNode::ReadInto(double& value) const {
    const std::optional<double> number = ParseReal(Text());
    if (!number)
        Fail("must be a number");
    value = *number;
}

void DataNode::ReadInto(std::string& value) const {
    value = Text();
}

void DataNode::ReadInto(Vec2& value) const {
    if (!IsList() || children.size() != 2)
        Fail("must be a list of two numbers");
    value = {children[0].As<float>(), children[1].As<float>()};
}

void DataNode::ReadInto(Vec3& value) const {
    if (!IsList() || children.size() != 3)
        Fail("must be a list of three numbers");
    value = {children[0].As<float>(), children[1].As<float>(), children[2].As<float>()};
}

void DataNode::ReadInto(Color& value) const {
    if (IsList()) {
        // Reals are taken as they are, so a channel may exceed 1 here, which the hex form cannot
        // express.
        const auto channels = As<std::vector<float>>();
        if (channels.size() != 3 && channels.size() != 4)
            Fail("must be a list of three or four numbers");
        value = {channels[0], channels[1], channels[2], channels.size() == 4 ? channels[3] : 1};
        return;
    }

    // "#ffb000" becomes "#ffb000ff", which parses to 0xffb000ff: the upper 24 bits are the colour
    // and the low byte, 255/255, is the alpha. Eight hex digits cannot overflow 32 bits, and a bad
    // digit stops the parse before `end`.
    const std::string hex = Text().size() == 7 ? Text() + "ff" : Text();
    const char* end = hex.data() + hex.size();
    std::uint32_t rgba = 0;
    if (hex.size() != 9 || hex[0] != '#' || std::from_chars(&hex[1], end, rgba, 16).ptr != end)
        Fail("must be a colour such as \"#ffb000\"");
    value = Color::Hex(rgba >> 8, static_cast<float>(rgba & 0xff) / 255);
}

} // namespace drennholt
