/*
 * Looks up the career's texts and language through the `Localisation` service, asked anew at each
 * call, so a change of language shows at the next one.
 */
#include "game/career/CareerLocalization.h"

#include "engine/core/Text.h"
#include "engine/scene/Device.h"
#include "platform/localisation/Localisation.h"

namespace drennholt {

std::string CareerLocalization::GetTranslation(std::string_view term, std::string_view fallback) {
    const std::string translation = Service<Localisation>().Find(term).value_or("");
    // A text equal to its term takes the fallback as it is, even a blank one.
    return translation == term ? std::string(fallback) : TextOr(translation, fallback);
}

std::string CareerLocalization::GetCurrentCulture() {
    const std::string& code = Service<Localisation>().CurrentLanguage().code;
    // Chinese without a region gets one; other codes pass unchanged.
    return EqualsIgnoreCase(code, "zh") ? "zh-CN" : code;
}

std::string CareerLocalization::ToDisplayUpper(std::string_view text) {
    return ToUpper(text, GetCurrentCulture());
}

std::string CareerLocalization::GetTranslationIn(std::string_view group, std::string_view name,
                                                 std::string_view fallback, bool upper) {
    // Joined with nothing between, so the group must bring its own separator.
    const std::string text = GetTranslation(std::string(group).append(name), fallback);
    return upper ? ToDisplayUpper(text) : text;
}

std::string TextOr(std::string_view text, std::string_view fallback) {
    return std::string(IsBlank(text) ? fallback : text);
}

} // namespace drennholt
