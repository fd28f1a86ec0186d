#pragma once

#include "engine/render/Texture.h"

#include <memory>
#include <string_view>

namespace drennholt {

/// A picture for the interface. The default one is none, which an image draws as a plain rectangle.
struct Sprite {
    /// Pictures are made this much finer than the canvas, to stay sharp on a 4K screen.
    static constexpr float kTexelsPerUnit = 4;

    /// "icons/gold". Throws `AssetError`.
    static Sprite Load(std::string_view name) { return {Texture::Load(name)}; }

    explicit operator bool() const { return texture != nullptr; }
    bool operator==(const Sprite&) const = default;

    std::shared_ptr<const Texture> texture;
    /// Slices it: this many units along each edge keep their size, and only the middle stretches.
    float border = 0;
    /// The middle slice is clear, and need not be drawn.
    bool hollow = false;
};

} // namespace drennholt
