/*
 * Looks a term up in the device's localisation; an empty term, a missing entry and an empty text
 * all give the fallback.
 */
#include "game/store/StoreText.h"

#include "engine/scene/Device.h"
#include "platform/localisation/Localisation.h"

namespace drennholt {

std::string LocalizedOr(std::string_view term, std::string_view fallback) {
    if (!term.empty())
        if (const std::optional<std::string> text = Service<Localisation>().Find(term);
            text && !text->empty())
            return *text;
    return std::string(fallback);
}

} // namespace drennholt
