#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace drennholt {

/// What a person sees on an X display, read off it through xwd.
class Screen {
public:
    using Pixel = glm::u8vec3;

    /// The whole of the display `name` (":12"), as it is now. Throws when it cannot be read.
    static Screen Grab(const std::string& name);

    Pixel At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }

    /// The middle of the tallest block of pixels that `matches`, at least `minWidth` wide in each row and
    /// `minHeight` rows tall: where a person's eye lands on a filled button of that colour. None if none.
    template <class Matches>
    std::optional<glm::ivec2> FindBlock(Matches matches, int minWidth = 120, int minHeight = 20) const;

    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;
};

template <class Matches>
std::optional<glm::ivec2> Screen::FindBlock(Matches matches, int minWidth, int minHeight) const {
    // Each row's longest run of matching pixels, as its first and last column.
    struct Run {
        int from = 0, to = -1;
        int Width() const { return to - from + 1; }
    };
    std::vector<Run> runs(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        Run current;
        for (int x = 0; x < width; ++x) {
            if (!matches(At(x, y))) {
                current = {x + 1, x};
                continue;
            }
            current.to = x;
            if (current.Width() > runs[y].Width())
                runs[y] = current;
        }
    }
    std::optional<glm::ivec2> best;
    int bestHeight = minHeight - 1;
    for (int top = 0; top < height;) {
        int bottom = top;
        while (bottom < height && runs[bottom].Width() >= minWidth)
            ++bottom;
        if (bottom - top > bestHeight) {
            bestHeight = bottom - top;
            const Run& middle = runs[(top + bottom) / 2];
            best = glm::ivec2((middle.from + middle.to) / 2, (top + bottom) / 2);
        }
        top = bottom + 1;
    }
    return best;
}

} // namespace drennholt
