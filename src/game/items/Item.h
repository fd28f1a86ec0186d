#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Sprite.h"

#include <span>
#include <string>
#include <vector>

namespace drennholt {

class DataNode;

/// One kind of item, as assets/data/items.yaml describes it. Those of `All` last as long as the process.
struct Item {
    /// Where the model's origin goes in whatever holds it.
    struct Pose {
        Vec3 at{};
        Quat turn = kNoRotation;
        float scale = 1;
    };

    /// Both throw `AssetError`.
    static std::span<const Item> All();
    static std::vector<Item> ListFrom(const DataNode& file);

    /// None for an unknown code.
    static const Item* Find(std::string_view code);

    /// For analytics and contracts.
    const std::string& Id() const;

    /// The current device's template of this kind, which carries an `ItemObject`. None when there is none.
    const Template* Prefab() const;

    /// The id, and the term of the name.
    std::string itemCode;
    /// For logs.
    std::string itemName;

    /// A new one is worth from `minValue` up to but not including `maxValue`.
    int minValue = 0;
    int maxValue = 0;

    /// Its name among the `NetworkTemplates`.
    std::string spawnPrefab;
    Sprite itemIcon;
    AudioClipPtr grabSFX;
    AudioClipPtr dropSFX;
    std::vector<AudioClipPtr> musicBoxSongs;

    std::string model;
    float mass = 1;
    Pose inHand;
    Pose inView;
};

} // namespace drennholt
