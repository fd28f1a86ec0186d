/*
 * Turns keystrokes, typed text and pointer positions into edits of one line of text, and draws the
 * result. While editing, the field is the input's typist and listens for keys, text and presses
 * elsewhere; `EndEditing` undoes all of that. `Edit` wraps the changes, so that a different text
 * raises the signal. `Paint` updates the scroll, which `PointCaretAt` needs to find the place of a
 * press.
 */
#include "engine/ui/InputField.h"

#include "engine/input/Clipboard.h"
#include "engine/scene/Device.h"
#include "engine/ui/Interface.h"
#include "engine/ui/Painter.h"

namespace drennholt {

namespace {

constexpr double kBlinkPeriod = 1.0;
constexpr float kCaretWidth = 2;
/// As a fraction of the font size.
constexpr float kCaretHeight = 1.2f;
constexpr float kSelectionAlpha = 0.35f;

} // namespace

// Restarts the blink, so that the caret shows while it moves, and raises `valueChanged` only if
// the text differs afterwards: typing an "a" over a selected "a" stays silent. The handler gets a
// copy, as it may replace the text it is reading.
template <class Change>
void InputField::Edit(Change change) {
    const std::string before = Text();
    blinkStart = Time().UnscaledNow();
    change();
    if (Text() != before)
        valueChanged(std::string(Text()));
}

void InputField::SetText(std::string_view text) {
    Edit([&] { SetTextSilently(text); });
}

void InputField::BeginEditing() {
    if (editing || !IsInteractable())
        return;
    // Has to come before `SetTypist`, because another field's `EndEditing` clears the typist. This
    // field is not marked as editing yet, so its own turn in the loop does nothing.
    for (InputField* other : World().FindAll<InputField>())
        other->EndEditing();
    editing = true;
    MoveCaretToEnd();

    Input& input = Controls();
    input.SetTypist(this);
    input.keyTyped.Connect(this, [this](const Keystroke& stroke) { Guarded([&] { Obey(stroke); }); });
    input.textTyped.Connect(this, [this](std::string_view text) {
        Guarded([&] { Edit([&] { editor.Insert(text, characterLimit); }); });
    });
    Service<Interface>().pressed.Connect(this, [this](const Widget* target) {
        if (!target || &target->Object() != &Object())
            EndEditing();
    });
}

void InputField::EndEditing() {
    // A field that is not editing must leave the typist alone: it may be another field's.
    if (!std::exchange(editing, false))
        return;
    Controls().SetTypist(nullptr);
    Controls().keyTyped.Disconnect(this);
    Controls().textTyped.Disconnect(this);
    Service<Interface>().pressed.Disconnect(this);
}

void InputField::OnPress(const Pointer& pointer) {
    BeginEditing();
    PointCaretAt(pointer, false);
}

void InputField::OnDrag(const Pointer& pointer) {
    PointCaretAt(pointer, true);
}

void InputField::OnLateFrame() {
    if (editing && !IsInteractable())
        EndEditing();
}

void InputField::OnDisable() {
    Control::OnDisable();
    EndEditing();
}

void InputField::Obey(const Keystroke& stroke) {
    if (stroke.key == Key::Enter || stroke.key == Key::Escape) {
        // Editing ends first, so that a `submitted` handler can begin it again.
        EndEditing();
        if (stroke.key == Key::Enter)
            submitted(std::string(Text()));
        return;
    }
    Edit([&] {
        switch (stroke.key) {
        case Key::Left: return MoveCaret(false, stroke);
        case Key::Right: return MoveCaret(true, stroke);
        case Key::Home: return editor.MoveCaret(0, stroke.shift);
        case Key::End: return editor.MoveCaret(Text().size(), stroke.shift);
        case Key::Backspace: return Erase(false, stroke.control);
        case Key::Delete: return Erase(true, stroke.control);
        // Without Control the key counts as none here; a plain letter arrives through `textTyped`.
        default: return ObeyShortcut(stroke.control ? stroke.key : Key::None);
        }
    });
}

void InputField::ObeyShortcut(Key key) {
    if (key == Key::A)
        editor.SelectAll();
    if (key == Key::V)
        editor.Insert(Service<Clipboard>().Read(), characterLimit);
    // Cutting copies here, before the insert below removes the selection. With nothing selected,
    // the clipboard keeps what it has.
    if ((key == Key::C || key == Key::X) && !editor.Selection().empty())
        Service<Clipboard>().Write(editor.Selection());
    if (key == Key::X)
        editor.Insert({}, characterLimit);
}

void InputField::MoveCaret(bool forwards, const Keystroke& stroke) {
    // An unshifted arrow drops a selection: from 2 to 5, left goes to 2 and right to 5.
    if (stroke.shift || editor.Selection().empty())
        editor.MoveCaret(editor.Step(forwards, stroke.control), stroke.shift);
    else
        editor.MoveCaret(forwards ? editor.SelectionEnd() : editor.SelectionBegin(), false);
}

void InputField::Erase(bool forwards, bool wholeWord) {
    if (editor.Selection().empty())
        editor.MoveCaret(editor.Step(forwards, wholeWord), true);
    editor.Insert({}, characterLimit);
}

void InputField::PointCaretAt(const Pointer& pointer, bool select) {
    // Undoes the shift in `Paint`: a press at 100, with padding 12 and scroll 30, lies 118 into
    // the text.
    const float x = pointer.position.x - padding + scroll;
    Edit([&] { editor.MoveCaret(Block(pointer.size.y).OffsetNearest(x), select); });
}

const TextBlock& InputField::Block(float height) {
    return typesetter.Set(Text(), {.font = font, .fontSize = fontSize, .wraps = false, .richText = false},
                          {kInfinity, height});
}

void InputField::Arrange(LayoutBox& /*box*/) {
    if (placeholder)
        placeholder->alpha = Text().empty() ? 1 : 0;
}

void InputField::Paint(Painter& painter) {
    const Vec2 size = painter.Size();
    const TextBlock& block = Block(size.y);
    // Never negative, since `std::clamp` below needs `caret - room` to be no more than `caret`.
    const float room = std::max(size.x - 2 * padding, 0.0f);
    const float caret = block.CaretPosition(editor.Caret());
    // First closes the gap that deleted text leaves on the right, then brings the caret into view.
    // With room for 100 and the caret at the end of 250, scroll goes from 0 to 150; once the text
    // shrinks to 120, it falls to 20.
    scroll = std::clamp(std::min(scroll, block.CaretPosition(Text().size()) - room), caret - room, caret);
    scroll = editing ? std::max(scroll, 0.0f) : 0;

    const float left = padding - scroll;
    const auto span = [&](float from, float to) {
        const float halfHeight = fontSize * kCaretHeight / 2;
        return Rect{{left + from, size.y / 2 - halfHeight}, {left + to, size.y / 2 + halfHeight}};
    };
    painter.ClipTo({{padding - kCaretWidth, 0}, {size.x - padding + kCaretWidth, size.y}});
    if (editing)
        painter.Fill(
            span(block.CaretPosition(editor.SelectionBegin()), block.CaretPosition(editor.SelectionEnd())),
            caretColor.WithAlpha(kSelectionAlpha));
    block.Paint(painter, textColor, {left, 0});
    if (editing && std::fmod(Time().UnscaledNow() - blinkStart, kBlinkPeriod) < kBlinkPeriod / 2)
        painter.Fill(span(caret - kCaretWidth / 2, caret + kCaretWidth / 2), caretColor);
}

} // namespace drennholt
