#pragma once

#include "engine/ui/Placement.h"
#include "engine/ui/text/Font.h"

namespace drennholt {

/// How a text is set. One that does not fit is first wrapped, then shrunk, and then cut off with an ellipsis.
struct TextFormat {
    bool operator==(const TextFormat&) const = default;

    Font font;
    /// In canvas units.
    float fontSize = 20;
    /// How far it may shrink to fit, as a fraction of `fontSize`: 1 for not at all.
    float smallestScale = 1;
    Vec2 alignment = anchor::kLeft;
    // As fractions of the font size.
    float letterSpacing = 0;
    float lineHeight = 1.3f;
    bool wraps = true;
    /// Obeys <b>, <i>, <u>, <color=#rrggbb> or <color=#rrggbbaa>, <size=120%> and <link=address>, each ended
    /// by its </tag>, and <br>. Any other tag shows as it is. Turn it off for whatever a player wrote.
    bool richText = true;
};

} // namespace drennholt
