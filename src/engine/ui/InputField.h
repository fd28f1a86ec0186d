#pragma once

#include "engine/input/Input.h"
#include "engine/ui/Control.h"
#include "engine/ui/text/LineEditor.h"
#include "engine/ui/text/Typesetter.h"

#include <string>
#include <string_view>

namespace drennholt {

/// One line for the player to type in. It draws its own text, and never takes any of it for markup.
class InputField : public Control {
public:
    const std::string& Text() const { return editor.Text(); }
    /// Keeps to `characterLimit`, and raises `valueChanged` if that is a change.
    void SetText(std::string_view text);
    void SetTextSilently(std::string_view text) { editor.SetText(text, characterLimit); }

    /// In bytes.
    std::size_t Caret() const { return editor.Caret(); }
    void MoveCaretToEnd() { editor.MoveCaret(Text().size(), false); }

    /// It has the keyboard, until Enter, Escape, a press elsewhere, or until it can no longer be used.
    bool IsEditing() const { return editing; }
    void BeginEditing();
    void EndEditing();

    /// In text elements; 0 for none.
    int characterLimit = 0;

    Font font;
    float fontSize = 20;
    /// Left and right of the text.
    float padding = 12;
    Color textColor = kWhite;
    Color caretColor = kWhite;
    /// Seen only while the field is empty.
    Ref<CanvasGroup> placeholder;

    /// A handler may set the text again.
    Signal<const std::string&> valueChanged;
    /// Enter was pressed.
    Signal<const std::string&> submitted;

private:
    void OnPress(const Pointer& pointer) override;
    void OnDrag(const Pointer& pointer) override;
    bool WantsDrag(Vec2 direction) const override { return std::abs(direction.x) > std::abs(direction.y); }
    void OnLateFrame() override;
    void OnDisable() override;
    bool IsHighlighted() const override { return editing || Control::IsHighlighted(); }
    void Arrange(LayoutBox& box) override;
    void Paint(Painter& painter) override;

    template <class Change>
    void Edit(Change change);
    void Obey(const Keystroke& stroke);
    void ObeyShortcut(Key key);
    void MoveCaret(bool forwards, const Keystroke& stroke);
    void Erase(bool forwards, bool wholeWord);
    void PointCaretAt(const Pointer& pointer, bool select);
    const TextBlock& Block(float height);

    LineEditor editor;
    Typesetter typesetter;
    bool editing = false;
    /// How much of a long text has left on the left.
    float scroll = 0;
    double blinkStart = 0;
};

} // namespace drennholt
