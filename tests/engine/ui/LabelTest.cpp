/*
 * Checks how labels break, shrink, align and draw their text, and how markup is parsed. Most tests
 * use the monospaced format, in which a width or a number of lines follows from counting
 * characters. Results are read from the label's bounds or from the draw list, where each glyph is
 * a quad of four vertices. The last two tests look at the glyph atlas through the texture
 * coordinates and the pixels of the batches.
 */
#include "CanvasTest.h"
#include "engine/core/Text.h"
#include "engine/ui/text/StyledText.h"

namespace drennholt {

namespace {

/// Every glyph of the monospaced font is 12 units wide at this size, and every line 20 high.
constexpr TextFormat kMono{.font = {.mono = true}, .fontSize = 20, .lineHeight = 1};

class LabelTest : public CanvasTest {
protected:
    static std::size_t GlyphsDrawn() { return Draw().Vertices().size() / 4; }
};

TEST_F(LabelTest, LinesBreakWhereTheLanguageAllows) {
    // Eight glyphs wide and with no height of its own, so the label grows by 20 for each line.
    Label& label = Add<Label>(canvas, Box(0, 0, 8 * 12, 0), "", kMono);
    const std::pair<const char*, float> cases[] = {
        {"", 1},
        {"12345678", 1},
        {"1234 678   ", 1},
        {"1234 6789", 2},
        {"a\nb<br>c", 3},
        {"ab self-made ab", 2},
        {"abcde ab\u00a0cd abcde", 3},
        {"12345678123456781", 3},
        {"eeeeeeee\u0301", 1},
    };
    // Trailing spaces and combining accents take no width, and a hyphen allows a break: "ab self-"
    // and "made ab". A no-break space does not, so "ab cd" stays whole and needs three lines,
    // where an ordinary space would give two.
    for (const auto& [text, lines] : cases) {
        label.SetText(text);
        EXPECT_EQ(BoundsOf(label.Object()).Size().y, lines * 20) << text;
        EXPECT_FALSE(label.IsClipped()) << text;
    }
}

TEST_F(LabelTest, ShrinksBeforeItIsCutOff) {
    Label& label = Add<Label>(canvas, Box(0, 0, 120, 20), "Gesamtgewinn", kMono);
    for (const bool wraps : {true, false}) {
        label.wraps = wraps;
        label.smallestScale = 1;
        EXPECT_TRUE(label.IsClipped());
        // Twelve letters need 144 units and there are 120, enough for ten glyphs.
        EXPECT_EQ(GlyphsDrawn(), 10) << "nine letters and an ellipsis";

        label.smallestScale = 0.75f;
        EXPECT_FALSE(label.IsClipped());
        EXPECT_EQ(GlyphsDrawn(), 12);
        // 120 / 144 allows a scale of 0.83. At the smallest scale of 0.75 the text would end at
        // 108, outside the tolerance.
        EXPECT_NEAR(Extent(Draw()).max.x, 116, 4) << "no smaller than it has to be";
    }
}

TEST_F(LabelTest, IsAlignedInItsRectangle) {
    Label& label = Add<Label>(canvas, Box(100, 100, 200, 100), "H", kMono);
    // A glyph is 12 x 20, so its centre keeps 6 and 10 units from the edges it is aligned to.
    for (const auto& [alignment, center] :
         {std::pair(anchor::kTopLeft, Vec2(106, 110)), std::pair(anchor::kCenter, Vec2(200, 150)),
          std::pair(anchor::kBottomRight, Vec2(294, 190))}) {
        label.alignment = alignment;
        EXPECT_LT(Distance(Extent(Draw()).Center(), center), 1);
    }
}

TEST(StyledText, KeepsWhateverIsNoTag) {
    const std::pair<const char*, const char*> cases[] = {
        {"<b>a<i>b</b>c</i>", "abc"},
        {"1 < 2 <b>and</b> 3 > 2", "1 < 2 and 3 > 2"},
        {"<blink>a</blink></b><", "<blink>a</blink></b><"},
        {"<color=red>a<color=#12345g><size=0%><size=1e9%><>",
         "<color=red>a<color=#12345g><size=0%><size=1e9%><>"},
        {"<u>a\xff", "a"},
    };
    // Tags may close in any order. Unknown tags, stray closing tags and impossible values stay in
    // the text as written, while an invalid byte is dropped.
    for (const auto& [markup, text] : cases)
        EXPECT_EQ(StyledText::Parse(markup, {}).text, text);

    const StyledText crossed = StyledText::Parse("<b><color=#ff000080>a</b>b", {});
    EXPECT_TRUE(crossed.runs.at(0).style.font.bold);
    EXPECT_FALSE(crossed.runs.at(1).style.font.bold);
    // Closing the bold tag leaves the colour open inside it in force. The last two hex digits are
    // the alpha, 0x80 = 128.
    EXPECT_EQ(crossed.runs.at(1).style.color, Color(1, 0, 0, 128 / 255.0f));
}

TEST_F(LabelTest, LinksAreFoundUnlessRichTextIsOff) {
    Label& label =
        Add<Label>(canvas, Box(0, 0, 600, 20), "See <link=\"https://a.example/?b=c\">terms</link>.", kMono);
    // The visible text is "See terms.", in which the link covers x = 48 to 108. Its ten characters
    // draw nine glyphs, as the space draws nothing.
    EXPECT_EQ(label.LinkAt({60, 10}), "https://a.example/?b=c");
    EXPECT_EQ(label.LinkAt({30, 10}), std::nullopt);
    EXPECT_EQ(GlyphsDrawn(), 9);

    label.richText = false;
    EXPECT_EQ(label.LinkAt({60, 10}), std::nullopt);
    // All the markup is now drawn as text, with a single space in it.
    EXPECT_EQ(GlyphsDrawn(), label.Text().size() - 1);
}

TEST_F(LabelTest, GlyphsAreNeverMagnifiedOnABigScreenOrUnderATween) {
    const Label& label = Add<Label>(canvas, Box(0, 0, 100, 40), "W");
    for (const auto& [height, scale] :
         {std::pair(720, 1.0f), {2160, 1.0f}, {720, 3.6f}, {2160, 1.08f}, {1080, 0.4f}}) {
        Resize(height * 16 / 9, height);
        label.Object().SetLocalScale(Vec3(scale));
        const DrawList list = Draw();
        // The width of the glyph in the atlas, to be compared with its width on the screen. Below
        // one texel per pixel it would be magnified and look blurred.
        const float texels =
            (list.Vertices()[1].uv.x - list.Vertices()[0].uv.x) * list.Batches()[0].texture->Size().x;
        const float texelsPerPixel = texels / Extent(list).Size().x;
        EXPECT_GE(texelsPerPixel, 0.97f);
        // At rest the match has to be exact. Under a scale, such as 3 * 1.08 on the 2160 screen,
        // the glyph may be up to half as large again as needed.
        EXPECT_LE(texelsPerPixel, scale == 1 ? 1.001f : 1.5f);
    }
}

TEST_F(LabelTest, GlyphsSurviveTheAtlasFillingUpWithinAFrame) {
    // More of the largest glyphs than all the pages hold, and a dash that is wider than a page.
    std::string text = "\u2e3b";
    for (char32_t letter = U'А'; letter <= U'я'; ++letter)
        AppendUtf8(text, letter);
    // Four copies of the text: plain, bold, bold italic and, after the bold tag closes, italic.
    // Each style needs glyphs of its own.
    Add<Label>(canvas, Box(0, 0, 1e5f, 1e3f), fmt::format("{0}<b>{0}<i>{0}</b>{0}", text),
               TextFormat{.fontSize = 256});

    const DrawList list = Draw();
    ASSERT_EQ(list.Vertices().size(), 4 * 4 * DecodeUtf8(text).size());
    // A page that was cleared for later glyphs while this list still used it could come out blank.
    for (const DrawList::Batch& batch : list.Batches())
        EXPECT_THAT(batch.texture->Pixels()->pixels, testing::Contains(255));
    for (const DrawList::Vertex& vertex : list.Vertices())
        EXPECT_EQ(vertex.uv, glm::clamp(vertex.uv, 0.0f, 1.0f));
}

} // namespace

} // namespace drennholt
