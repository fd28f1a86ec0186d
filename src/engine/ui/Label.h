#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/text/Typesetter.h"

#include <optional>
#include <string>
#include <string_view>

namespace drennholt {

/// Text in the object's rectangle. Setting it costs nothing until it is drawn or measured.
class Label : public Graphic, public TextFormat {
public:
    explicit Label(std::string text = {}, const TextFormat& format = {}, Color color = kWhite)
        : Graphic(color), TextFormat(format), text(std::move(text)) {}

    /// As it was set, markup and all.
    const std::string& Text() const { return text; }
    void SetText(std::string value) { text = std::move(value); }

    /// Whether some of the text does not fit, even at the smallest size. False for a label that is not shown.
    bool IsClipped();
    /// The address of the link at a point of the screen.
    std::optional<std::string> LinkAt(Vec2 screenPoint);

    /// Keeps the text readable over a bright scene.
    Color shadow = kClear;

private:
    Vec2 Measure(const LayoutBox& box, float width) override;
    void Paint(Painter& painter) override;

    std::string text;
    Typesetter typesetter;
};

} // namespace drennholt
