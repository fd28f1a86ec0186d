/*
 * Photographs an X display by running xwd into a temporary file, then decodes that file into rows
 * of RGB pixels. The header comes first, since its words say where the pixels start, how long a
 * line is, and which bits hold each colour. A failed run, an unknown format or a truncated picture
 * throws `std::runtime_error` before any pixel is read.
 */
#include "support/Screen.h"

#include "support/ChildProcess.h"
#include "support/TempFolder.h"

#include <fmt/format.h>

#include <stdexcept>

namespace drennholt {

namespace {

/// xwd's header is a row of big-endian 32-bit words.
struct Header {
    // Only a reference, so the file's contents must outlive the header.
    const std::string& data;
    // The bytes 00 00 05 00 give 1280. A word past the end throws, through `at`.
    std::uint32_t Word(int index) const {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = value << 8 | static_cast<std::uint8_t>(data.at(static_cast<std::size_t>(index * 4 + i)));
        return value;
    }
};

/// The byte that a mask picks out of a pixel, as 0 to 255.
std::uint8_t Channel(std::uint32_t pixel, std::uint32_t mask) {
    // The loop below needs a set bit to stop at.
    if (mask == 0)
        return 0;
    int shift = 0;
    while (!(mask >> shift & 1u))
        ++shift;
    // With the mask 0x00FF00 the shift is 8, so the pixel 0x123456 gives 0x34.
    return static_cast<std::uint8_t>((pixel & mask) >> shift);
}

} // namespace

Screen Screen::Grab(const std::string& name) {
    const TempFolder folder;
    const Path file = folder / "screen.xwd";
    ChildProcess xwd({"xwd", "-root", "-silent", "-display", name, "-out", file.string()});
    // A timeout gives no exit code, which also differs from 0, so it throws as well.
    if (xwd.WaitForExit() != 0)
        throw std::runtime_error("xwd could not read the display: " + xwd.Output());
    // A file that cannot be read becomes empty data, which the size check below turns into an
    // error.
    const std::string data = ReadFile(file).value_or("");
    const Header header{data};
    // Only what Xvfb's 24-bit screens give: ZPixmap, in three or four bytes a pixel.
    const std::uint32_t bytesPerPixel = data.size() < 100 ? 0 : header.Word(11) / 8;
    if (data.size() < 100 || header.Word(2) != 2 || (bytesPerPixel != 3 && bytesPerPixel != 4))
        throw std::runtime_error(fmt::format(
            "xwd gave a picture of a kind that this cannot read ({} bytes, format {}, {} bits a pixel)",
            data.size(), data.size() < 100 ? 0 : header.Word(2), data.size() < 100 ? 0 : header.Word(11)));

    Screen screen;
    screen.width = static_cast<int>(header.Word(4));
    screen.height = static_cast<int>(header.Word(5));
    const bool littleEndian = header.Word(7) == 0;
    // A line may be padded beyond width times bytes per pixel, so rows are stepped by this and not
    // by the width.
    const std::uint32_t bytesPerLine = header.Word(12);
    const std::uint32_t red = header.Word(14), green = header.Word(15), blue = header.Word(16);
    // Each colour map entry takes 12 bytes, so 256 of them put the pixels 3072 bytes after the
    // header.
    const std::size_t start = header.Word(0) + header.Word(19) * 12; // after the name and the colour map
    if (data.size() < start + static_cast<std::size_t>(bytesPerLine) * screen.height)
        throw std::runtime_error("xwd's picture is cut short");

    screen.pixels.reserve(static_cast<std::size_t>(screen.width * screen.height));
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x) {
            const char* bytes = &data[start + y * bytesPerLine + x * bytesPerPixel];
            std::uint32_t pixel = 0;
            for (std::uint32_t i = 0; i < bytesPerPixel; ++i) {
                // Takes the most significant byte first in either order: little-endian 56 34 12 00
                // and big-endian 00 12 34 56 both become 0x00123456.
                const auto byte = static_cast<std::uint8_t>(bytes[littleEndian ? bytesPerPixel - 1 - i : i]);
                pixel = pixel << 8 | byte;
            }
            // Appended row by row, which is the layout that `At` indexes.
            screen.pixels.emplace_back(Channel(pixel, red), Channel(pixel, green), Channel(pixel, blue));
        }
    return screen;
}

} // namespace drennholt
