/*
 * Translates a term with its parameters and writes the result into the object's `Label`, again
 * whenever the term, a parameter or the language changes.
 */
#include "platform/localisation/LocalisedLabel.h"

#include "engine/core/Text.h"
#include "engine/scene/Device.h"
#include "engine/ui/Label.h"
#include "platform/localisation/Localisation.h"

namespace drennholt {

void LocalisedLabel::SetTerm(std::string value) {
    term = std::move(value);
    Refresh();
}

void LocalisedLabel::SetParameter(std::string name, FormatArgument::Value value) {
    // Dropping an earlier argument of the same name keeps names unique: "count" set to 3 and then
    // to 4 leaves only the 4, at the end of the list.
    std::erase_if(parameters, [&name](const FormatArgument& parameter) { return parameter.name == name; });
    parameters.emplace_back(std::move(name), std::move(value));
    Refresh();
}

void LocalisedLabel::OnCreate() {
    Service<Localisation>().languageChanged.Connect(this, &LocalisedLabel::Refresh);
    Refresh();
}

void LocalisedLabel::Refresh() const {
    const Localisation& localisation = Service<Localisation>();
    std::string text = localisation.Translate(term, parameters);
    if (casing == Casing::Upper)
        text = ToUpper(text, localisation.CurrentLanguage().code);
    Object().GetOrAdd<Label>().SetText(std::move(text));
}

} // namespace drennholt
