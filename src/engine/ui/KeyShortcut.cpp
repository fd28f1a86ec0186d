/*
 * Registers a shortcut with the interface service when it is created.
 */
#include "engine/ui/KeyShortcut.h"

#include "engine/scene/Device.h"
#include "engine/ui/Interface.h"

namespace drennholt {

void KeyShortcut::OnCreate() {
    Service<Interface>().AddShortcut(*this);
}

} // namespace drennholt
