#pragma once

#include <string>
#include <string_view>

namespace drennholt {

/// What the texts of the contracts and of the company level share.
class CareerLocalization {
public:
    /// The text as written, with its placeholders. One that is missing, blank or only the term over again
    /// gives `fallback`.
    static std::string GetTranslation(std::string_view term, std::string_view fallback = {});

    /// The language code to upper-case and format numbers by. A blank or unknown one stands for the rules
    /// that all languages share.
    static std::string GetCurrentCulture();
    static std::string ToDisplayUpper(std::string_view text);

protected:
    static std::string GetTranslationIn(std::string_view group, std::string_view name,
                                        std::string_view fallback, bool upper = false);
};

/// `text`, unless it is blank.
std::string TextOr(std::string_view text, std::string_view fallback);

} // namespace drennholt
