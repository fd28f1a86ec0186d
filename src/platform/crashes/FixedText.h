#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace drennholt {

/// Text that never touches the heap, for use in a signal handler. What does not fit is left out. Read in the
/// middle of a write it may be garbled, but it is always within bounds and ends in a zero.
template <std::size_t capacity>
class FixedText {
public:
    FixedText() = default;
    FixedText(std::string_view text) { *this << text; }

    FixedText& operator<<(std::string_view text) {
        length += text.copy(bytes.data() + length, capacity - length);
        return *this;
    }

    FixedText& AppendNumber(std::uint64_t number, unsigned base = 10, std::size_t minDigits = 1) {
        std::array<char, 64> digits{};
        std::size_t count = 0;
        for (; number != 0 || count < minDigits; number /= base)
            digits[digits.size() - ++count] = "0123456789abcdef"[number % base];
        return *this << std::string_view(digits.end() - count, count);
    }

    std::string_view View() const { return {bytes.data(), std::min(length, capacity)}; }
    const char* CString() const { return bytes.data(); }

private:
    std::array<char, capacity + 1> bytes{};
    std::size_t length = 0;
};

} // namespace drennholt
