/*
 * Types, taps and pastes into one text field and checks its text, its caret and who has the
 * keyboard. The fixture taps the field first, so each test starts with it being edited. Glyphs of
 * a fixed width and no padding turn positions into plain sums: character n begins at x = 12 * n,
 * and 20 characters fill the field.
 */
#include "engine/ui/InputField.h"

#include "CanvasTest.h"
#include "engine/core/Text.h"
#include "engine/input/Clipboard.h"

namespace drennholt {

namespace {

class InputFieldTest : public CanvasTest {
protected:
    InputFieldTest() {
        field.font.mono = true; // 12 units a glyph.
        field.padding = 0;
        Tap(*device, field);
    }

    InputField& field = Add<InputField>(canvas, Box(0, 0, 240, 40));
};

TEST_F(InputFieldTest, KeysEditByTextElementAndByWord) {
    using Stroke = std::pair<Key, Key>;
    const Key none = Key::None;
    const std::pair<std::vector<Stroke>, const char*> cases[] = {
        {{{Key::Backspace, none}}, "Ann Ren|"},
        {{{Key::Left, none}, {Key::Left, none}, {Key::Delete, none}}, "Ann Re|e\u0301"},
        {{{Key::Backspace, Key::LeftControl}}, "Ann |"},
        {{{Key::Home, none}, {Key::Backspace, none}, {Key::Right, Key::LeftControl}}, "Ann| Rene\u0301"},
        {{{Key::Home, Key::LeftShift}, {Key::Right, Key::LeftShift}}, "A|"},
        {{{Key::Home, Key::LeftShift}, {Key::Left, none}}, "|Ann Rene\u0301"},
        {{{Key::A, Key::LeftControl},
          {Key::X, Key::LeftControl},
          {Key::V, Key::LeftControl},
          {Key::V, Key::LeftControl}},
         "Ann Rene\u0301Ann Rene\u0301|"},
    };
    for (const auto& [strokes, expected] : cases) {
        // The last letter is an e and a combining accent, two code points that the keys must treat
        // as one.
        field.SetText("Ann Rene\u0301");
        field.MoveCaretToEnd();
        for (const auto& [key, modifier] : strokes)
            PressKey(*device, key, modifier);
        // The typed bar marks the caret in the result. It also replaces a selection, which is how
        // "A|" shows that all after the A was selected.
        Type(*device, "|");
        EXPECT_EQ(field.Text(), expected);
    }
}

TEST_F(InputFieldTest, APointerPlacesTheCaretAndSelects) {
    field.SetText("0123456789");
    // 26 / 12 is 2.2, and the nearest gap between two characters is the second.
    Tap(*device, Vec2(26, 20));
    EXPECT_EQ(field.Caret(), 2);
    // From 86 / 12 = 7.2 to 34 / 12 = 2.8 selects from gap 7 back to gap 3, so the dash replaces
    // "3456".
    Swipe(*device, {86, 20}, {34, 20});
    Type(*device, "-");
    EXPECT_EQ(field.Text(), "012-789");
}

TEST_F(InputFieldTest, APasteIsCleanedAndKeepsToTheLimit) {
    field.characterLimit = 5;
    Type(*device, "yz");
    PressKey(*device, Key::Home);
    // The literal is split because "\xffbe" would be read as one long escape. The line break and
    // the invalid byte are dropped, and the limit leaves room for three characters beside "yz",
    // the accented e counting as one.
    Service<Clipboard>().Write("a\n\xff"
                               "be\u0301fgh");
    PressKey(*device, Key::V, Key::LeftControl);
    Type(*device, "!");
    EXPECT_EQ(field.Text(), "abe\u0301yz");
}

TEST_F(InputFieldTest, AHandlerMayCorrectTheText) {
    int changes = 0;
    field.valueChanged.Connect(this, [&](const std::string& text) {
        ++changes;
        // Setting the text silently keeps the handler from calling itself. The space counts as a
        // change although it is trimmed away again, which makes three, and moving the caret adds
        // none.
        field.SetTextSilently(Trim(text));
    });
    for (const char* typed : {"A", " ", "b"})
        Type(*device, typed);
    PressKey(*device, Key::Left);
    EXPECT_EQ(field.Text(), "Ab");
    EXPECT_EQ(changes, 3);
}

TEST_F(InputFieldTest, TheCaretStaysInViewOfALongText) {
    Type(*device, std::string(60, 'x'));
    // The caret is drawn last, so the last vertex tells where it is. The text is 60 * 12 = 720
    // wide and has to scroll for the caret to stay within 240.
    EXPECT_NEAR(Draw().Vertices().back().position.x, 240, 2);
    PressKey(*device, Key::Home);
    EXPECT_NEAR(Draw().Vertices().back().position.x, 0, 2);
}

TEST_F(InputFieldTest, GivesTheKeyboardBack) {
    int submits = 0;
    field.submitted.Connect(this, [&](const std::string&) { ++submits; });
    // The one that disables the canvas comes last, since the field could not be tapped again after
    // it.
    const std::function<void()> endings[] = {
        [&] { PressKey(*device, Key::Enter); },
        [&] { PressKey(*device, Key::Escape); },
        [&] { Tap(*device, Vec2(600, 600)); },
        [&] { canvas.Add<CanvasGroup>().interactable = false; },
    };
    for (const auto& end : endings) {
        Tap(*device, field);
        EXPECT_TRUE(Controls().IsTyping());
        end();
        device->RunFrames();
        Type(*device, "w");
        EXPECT_FALSE(Controls().IsTyping());
    }
    EXPECT_EQ(field.Text(), "");
    // Only Enter submits. Escape, a tap elsewhere and being disabled just end the editing.
    EXPECT_EQ(submits, 1);
}

} // namespace

} // namespace drennholt
