/*
 * Picks a font file by family, weight and slant and loads its bytes through the asset cache.
 */
#include "engine/ui/text/Font.h"

#include "engine/core/Assets.h"

#include <fmt/core.h>

namespace drennholt {

namespace {

// `Data` returns a reference into this object, so the reference is good only while the object
// lives.
struct FontFile {
    std::string data;
};

} // namespace

const std::string& Font::Data() const {
    const std::string name = "fonts/" + FileName();
    return CachedAsset<FontFile>(name,
                                 [&name] {
                                     std::optional<std::string> data = ReadFile(BuiltPath(name));
                                     if (!data)
                                         throw AssetError(
                                             fmt::format("{}: cannot be read", BuiltPath(name).string()));
                                     return FontFile{std::move(*data)};
                                 })
        ->data;
}

std::string Font::FileName() const {
    // Whatever is not bold is Medium: `mono` with `italic` gives "JetBrainsMono-MediumItalic.ttf".
    return fmt::format("{}-{}{}.{}", mono ? "JetBrainsMono" : "Inter", bold ? "Bold" : "Medium",
                       italic ? "Italic" : "", mono ? "ttf" : "otf");
}

} // namespace drennholt
