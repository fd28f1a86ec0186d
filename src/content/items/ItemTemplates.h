#pragma once

namespace drennholt {

/// Adds the template of every kind of item to the current device's `NetworkTemplates`.
void AddItemTemplates();

} // namespace drennholt
