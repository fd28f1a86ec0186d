#pragma once

#include "engine/core/Color.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/text/TextFormat.h"

// The Company's house style: paperwork and terminals. Every screen takes its colours, lettering and spacings
// from here, and is laid out for 1280 by 720 units, a phone held sideways.

namespace drennholt::theme {

inline constexpr Color kBackdrop = Color::Hex(0x030404, 0.8f);
inline constexpr Color kPanel = Color::Hex(0x0e1011, 0.97f);
/// Cards and buttons stand out from a panel; fields and tracks sink into it.
inline constexpr Color kRaised = Color::Hex(0x191c1d);
inline constexpr Color kSunken = Color::Hex(0x070808);
inline constexpr Color kRule = Color::Hex(0x2b2f30);
inline constexpr Color kEdge = Color::Hex(0x4b5050);
/// Behind whatever the HUD lays over the scene.
inline constexpr Color kSmoke = Color::Hex(0x070808, 0.55f);

inline constexpr Color kPaper = Color::Hex(0xebe7db);
inline constexpr Color kFaded = Color::Hex(0x96978e);
inline constexpr Color kAmber = Color::Hex(0xf5ad2e);
/// For text on amber.
inline constexpr Color kInk = Color::Hex(0x16110a);
/// For danger, and nothing else.
inline constexpr Color kDanger = Color::Hex(0xf0524a);

inline constexpr float kSmallGap = 8;
inline constexpr float kGap = 16;
/// Inside a panel, and from the edge of the screen.
inline constexpr float kMargin = 24;
/// Enough for a thumb.
inline constexpr float kControlHeight = 60;

// Sort orders.
inline constexpr int kTouchLayer = 0;
inline constexpr int kHudLayer = 10;
inline constexpr int kMenuLayer = 20;
inline constexpr int kPopupLayer = 30;
inline constexpr int kToastLayer = 40;

struct Lettering {
    constexpr Lettering Colored(Color value) const { return {format, value, capitals, shadow}; }
    /// Readable straight over the scene.
    constexpr Lettering Shadowed() const { return {format, color, capitals, kBlack.WithAlpha(0.75f)}; }

    constexpr Lettering Aligned(Vec2 alignment) const {
        Lettering changed = *this;
        changed.format.alignment = alignment;
        return changed;
    }

    constexpr Lettering Sized(float fontSize) const {
        Lettering changed = *this;
        changed.format.fontSize = fontSize;
        return changed;
    }

    TextFormat format;
    Color color = kPaper;
    /// Applies to terms, not to a text that the game sets.
    bool capitals = false;
    Color shadow = kClear;
};

/// Room for a language that needs more words than English.
inline constexpr float kShrink = 0.65f;

inline constexpr Lettering kTitle{.format = {.font = {.bold = true},
                                             .fontSize = 48,
                                             .smallestScale = kShrink,
                                             .letterSpacing = 0.04f,
                                             .lineHeight = 1.15f},
                                  .capitals = true};
inline constexpr Lettering kHeading{
    .format = {.font = {.bold = true}, .fontSize = 24, .smallestScale = kShrink, .letterSpacing = 0.08f},
    .capitals = true};
inline constexpr Lettering kBody{.format = {.fontSize = 20, .smallestScale = kShrink, .lineHeight = 1.4f}};
/// What a form prints above a box.
inline constexpr Lettering kCaption{
    .format = {.font = {.mono = true}, .fontSize = 16, .smallestScale = kShrink, .letterSpacing = 0.08f},
    .color = kFaded,
    .capitals = true};
inline constexpr Lettering kFigure{
    .format = {
        .font = {.mono = true, .bold = true}, .fontSize = 26, .smallestScale = kShrink, .wraps = false}};
inline constexpr Lettering kTerminal{.format = {.font = {.mono = true},
                                                .fontSize = 20,
                                                .smallestScale = kShrink,
                                                .alignment = anchor::kTopLeft},
                                     .color = kAmber};

/// One of assets/icons/ by its name: "check". The theme's own are white, and take an image's colour.
Sprite Icon(std::string_view name);

// A card with one corner clipped, and its outline. Both stretch to any size.
Sprite Plate();
Sprite PlateEdge();
/// The four corner marks of a viewfinder.
Sprite Corners();

} // namespace drennholt::theme
