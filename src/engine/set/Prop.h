#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundSettings.h"
#include "engine/model/Model.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Scenery.h"
#include "engine/set/Block.h"

#include <memory>
#include <optional>

namespace drennholt {

/// One thing in a set: something to see, to bump into, to hear, to be lit by or to look up, or several of
/// those at once. assets/levels/README.md explains the fields.
struct Prop {
    struct Hum {
        AudioClipPtr clip;
        SoundSettings settings;
    };

    /// It then blocks the way with the model's bounds.
    void SetModel(std::shared_ptr<const Model> value);
    /// Changes what the node has fields for.
    void Read(const DataNode& node);

    /// Whatever glows on the model goes out, or flickers, with its lamp.
    void AddTo(Scenery& scenery, const Mat4& matrix, Lamp::State state) const;
    /// False when all of it is scenery.
    bool NeedsObject(Lamp::State state) const;
    void AddTo(SceneObject& object, Lamp::State state) const;

    std::string name = "Prop";
    std::string tag;
    /// A scene is to find it by its name.
    bool isSpot = false;
    std::shared_ptr<const Model> model;
    std::optional<Block> block;
    std::vector<Bounds> solids;
    /// The physics material of its solids.
    std::string ground = "default";
    std::optional<Lamp> lamp;
    std::optional<Hum> sound;
    std::optional<Hum> flickerSound;
    std::shared_ptr<const ParticleEffect> particles;

private:
    const Hum* HumIn(Lamp::State state) const;
};

/// Reads `from` and `to`, two opposite corners.
Bounds ReadBox(const DataNode& node);
Lamp ReadLamp(const DataNode& node);
Lamp Transformed(Lamp lamp, const Mat4& matrix);

} // namespace drennholt
