/*
 * Rethrows the exception being handled to learn its type, so that a bare `catch (...)` can still
 * log its message.
 */
#include "engine/scene/LogException.h"

#include "engine/core/Log.h"

#include <exception>

namespace drennholt {

void LogException(std::string_view culprit) {
    try {
        throw;
    } catch (const std::exception& error) {
        LogError("{}: {}", culprit, error.what());
    } catch (...) {
        LogError("{}: an exception of an unknown kind", culprit);
    }
}

} // namespace drennholt
