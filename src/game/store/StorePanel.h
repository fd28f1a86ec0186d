#pragma once

#include "engine/core/Signal.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Tween.h"

#include <functional>

namespace drennholt {

/// Activates `root`, and grows `body` from nothing with a slight overshoot.
Tween PopIn(SceneObject& root, Ref<SceneObject> body);
/// Shrinks `body` away, then deactivates `root` and calls `done`.
Tween PopOut(Ref<SceneObject> root, Ref<SceneObject> body, std::function<void()> done = {});

/// One screen of the store, which the menu opens and closes. It lives on an object that stays active.
class StorePanel : public Component {
public:
    void Open();
    /// `closed` follows once the panel is gone.
    void Close();
    /// From the start of the opening until the start of the closing.
    bool IsOpen() const { return isOpen; }

    Signal<> opened;
    Signal<> closed;

    /// Inactive while closed.
    Ref<SceneObject> root;
    /// What grows and shrinks.
    Ref<SceneObject> body;

private:
    Tween pop;
    bool isOpen = false;
};

} // namespace drennholt
