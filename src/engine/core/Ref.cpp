/*
 * Throws `std::logic_error` when a `Ref` is dereferenced while empty.
 */
#include "engine/core/Ref.h"

#include <stdexcept>

namespace drennholt {

void ThrowEmptyRef() {
    throw std::logic_error("A reference was used that is unassigned or whose target is destroyed.");
}

} // namespace drennholt
