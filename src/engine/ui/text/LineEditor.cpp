/*
 * Edits one line of text around a caret and a selection anchor. All changes to the text go through
 * `Insert`, which replaces the selection, applies the limits and then places the caret; `SetText`
 * is an insertion over everything. `Step` only computes an offset and moves nothing, so the caller
 * passes its result to `MoveCaret`.
 */
#include "engine/ui/text/LineEditor.h"

#include "engine/core/Text.h"

#include <algorithm>

namespace drennholt {

namespace {

/// A text element may be of any length, so even a field with a limit needs this against a monstrous paste.
constexpr std::size_t kMostBytes = 4096;

std::string WithoutControls(std::string_view text) {
    std::u32string characters = DecodeUtf8(text);
    std::erase_if(characters,
                  [](char32_t character) { return ClassOf(character) == CharacterClass::Control; });
    return EncodeUtf8(characters);
}

} // namespace

void LineEditor::SetText(std::string_view value, int limit) {
    const std::size_t before = caret;
    const std::string whole(value);
    SelectAll();
    Insert(whole, limit);
    MoveCaret(before, false);
}

void LineEditor::Insert(std::string_view value, int limit) {
    // The subtraction below relies on the text never being longer than `kMostBytes`; otherwise it
    // would wrap round.
    const std::string tail = text.substr(SelectionEnd());
    const std::string kept = text.substr(0, SelectionBegin());
    // Counted together with what stands before it, since an accent joins that and takes no room.
    std::string head = LimitToBytes(kept + WithoutControls(value), kMostBytes - tail.size());
    // What follows the selection is kept whole and the new text gives way: with a limit of 5 and 2
    // elements behind, the head may have 3.
    if (limit > 0)
        head = LimitToElements(head, std::max(0L, limit - std::ssize(TextElements(tail))));
    // When the text already exceeds the limit, the cut could reach into what stood before the
    // selection. That part is put back, and nothing is inserted.
    if (head.size() < kept.size())
        head = kept;
    text = head + tail;
    MoveCaret(head.size(), false);
}

void LineEditor::MoveCaret(std::size_t offset, bool select) {
    caret = ElementStartAt(offset);
    if (!select)
        selectedFrom = caret;
}

void LineEditor::SelectAll() {
    selectedFrom = 0;
    caret = text.size();
}

std::size_t LineEditor::Step(bool forwards, bool wholeWord) const {
    std::vector<std::string> ahead = TextElements(forwards ? text.substr(caret) : text.substr(0, caret));
    if (!forwards)
        std::ranges::reverse(ahead);

    std::size_t distance = 0;
    bool inWord = false;
    for (const std::string& element : ahead) {
        // The first element is taken whatever it is. A word step crosses blanks and then one word:
        // in "ab  cd" it goes from 2 to 6 forwards, and from 6 to 4 backwards.
        if (distance > 0 && (!wholeWord || (inWord && IsBlank(element))))
            break;
        inWord = !IsBlank(element);
        distance += element.size();
    }
    return forwards ? caret + distance : caret - distance;
}

// An offset beyond the end gives the end.
std::size_t LineEditor::ElementStartAt(std::size_t offset) const {
    return LimitToBytes(text, offset).size();
}

} // namespace drennholt
