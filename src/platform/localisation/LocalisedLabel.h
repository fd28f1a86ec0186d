#pragma once

#include "engine/core/Format.h"
#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace drennholt {

/// Keeps the `Label` on its object showing a term, in whatever language the player chooses.
class LocalisedLabel : public Component {
public:
    enum class Casing { AsWritten, Upper };

    explicit LocalisedLabel(std::string term, Casing casing = Casing::AsWritten)
        : term(std::move(term)), casing(casing) {}

    void SetTerm(std::string value);
    /// Fills in "{name}" from now on.
    void SetParameter(std::string name, FormatArgument::Value value);

private:
    void OnCreate() override;
    void Refresh() const;

    std::string term;
    Casing casing;
    std::vector<FormatArgument> parameters;
};

} // namespace drennholt
