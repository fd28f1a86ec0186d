/*
 * Reads the item kinds from a data file and finds them by code. All keeps the list behind
 * CachedAsset, and ListFrom builds it, checking each entry through ReadItem and refusing a
 * repeated code. Find returns a pointer into that shared list, which is what lets other code
 * compare kinds by address, and Prefab leads from a kind to its network template.
 */
#include "game/items/Item.h"

#include "engine/core/Assets.h"
#include "engine/core/DataNode.h"
#include "engine/core/Text.h"
#include "engine/scene/Device.h"
#include "net/session/NetworkTemplates.h"

namespace drennholt {

namespace {

constexpr std::string_view kFile = "data/items.yaml";

Item::Pose ReadPose(const DataNode& node) {
    node.AllowOnly({"at", "turn", "scale"});
    return {node.Get("at", Vec3()), Euler(node.Get("turn", Vec3())), node.Get("scale", 1.0f)};
}

Item ReadItem(const DataNode& node) {
    // A new key has to be named here as well as read below.
    node.AllowOnly({"itemCode", "itemName", "minValue", "maxValue", "mass", "model", "itemIcon", "grabSFX",
                    "dropSFX", "musicBoxSongs", "held"});
    // The template name is derived from the code: an item with code "lamp" gets "Item.lamp", and
    // Prefab looks it up under that name.
    Item item{
        .itemCode = node.Get<std::string>("itemCode"),
        .itemName = node.Get<std::string>("itemName"),
        .minValue = node.Get<int>("minValue"),
        .maxValue = node.Get<int>("maxValue"),
        .spawnPrefab = "Item." + node.Get<std::string>("itemCode"),
        .itemIcon =
            node["itemIcon"].LoadWith([](const std::string& name) { return Sprite::Load("icons/" + name); }),
        .grabSFX = node["grabSFX"].LoadWith(AudioClip::Load),
        .dropSFX = node["dropSFX"].LoadWith(AudioClip::Load),
        .model = node.Get<std::string>("model"),
        .mass = node.Get<float>("mass"),
        .inHand = ReadPose(node["held"]["hand"]),
        .inView = ReadPose(node["held"]["view"]),
    };
    for (const DataNode& song : node.Items("musicBoxSongs"))
        item.musicBoxSongs.push_back(song.LoadWith(AudioClip::Load));
    // Equal bounds pass, so 5 and 5 is accepted while 5 and 4 is refused.
    if (item.minValue < 0 || item.maxValue < item.minValue)
        node["minValue"].Fail("must be from 0 to maxValue");
    if (item.mass <= 0)
        node["mass"].Fail("must be above 0");
    return item;
}

} // namespace

std::span<const Item> Item::All() {
    return *CachedAsset<std::vector<Item>>(kFile, [] { return ListFrom(DataNode::Load(kFile)); });
}

std::vector<Item> Item::ListFrom(const DataNode& file) {
    std::vector<Item> items;
    for (const DataNode& node : file["items"].Items()) {
        Item item = ReadItem(node);
        // Compared only with the items read so far, so the error points at the second of two
        // entries with the same code.
        if (std::ranges::count(items, item.itemCode, &Item::itemCode) > 0)
            node["itemCode"].Fail("belongs to an earlier item");
        items.push_back(std::move(item));
    }
    return items;
}

const Item* Item::Find(std::string_view code) {
    const std::span<const Item> items = All();
    const auto found = std::ranges::find(items, code, &Item::itemCode);
    return found == items.end() ? nullptr : &*found;
}

const std::string& Item::Id() const {
    // The name stands in for a blank code. The result is a reference into the item, valid only as
    // long as the item is.
    return IsBlank(itemCode) ? itemName : itemCode;
}

const Template* Item::Prefab() const {
    return Service<NetworkTemplates>().Find(NetworkTemplates::KindOf(spawnPrefab));
}

} // namespace drennholt
