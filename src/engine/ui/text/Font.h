#pragma once

#include <cstdint>
#include <string>

namespace drennholt {

using GlyphId = std::uint32_t;

/// Inter, or JetBrains Mono.
struct Font {
    /// The font file's content, read once a process. Throws `AssetError`.
    const std::string& Data() const;
    /// "Inter-Bold.otf"
    std::string FileName() const;

    auto operator<=>(const Font&) const = default;

    bool mono = false;
    bool bold = false;
    bool italic = false;
};

/// The height of a capital in both families, as a fraction of the font size.
inline constexpr float kCapitalHeight = 0.73f;

} // namespace drennholt
