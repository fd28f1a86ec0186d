#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace drennholt {

/// One line of text with a caret and a selection, which never lie inside a text element. Offsets are bytes.
class LineEditor {
public:
    const std::string& Text() const { return text; }
    /// Keeps the caret where it can. Control characters are dropped, here and in `Insert`, and so is whatever
    /// would go beyond `limit` text elements; 0 is no limit.
    void SetText(std::string_view value, int limit);
    /// In place of the selection.
    void Insert(std::string_view value, int limit);

    std::size_t Caret() const { return caret; }
    std::size_t SelectionBegin() const { return std::min(caret, selectedFrom); }
    std::size_t SelectionEnd() const { return std::max(caret, selectedFrom); }
    std::string Selection() const { return text.substr(SelectionBegin(), SelectionEnd() - SelectionBegin()); }

    void MoveCaret(std::size_t offset, bool select);
    void SelectAll();

    /// One text element or one word from the caret, forwards or backwards.
    std::size_t Step(bool forwards, bool wholeWord) const;

private:
    std::size_t ElementStartAt(std::size_t offset) const;

    std::string text;
    std::size_t caret = 0;
    std::size_t selectedFrom = 0;
};

} // namespace drennholt
