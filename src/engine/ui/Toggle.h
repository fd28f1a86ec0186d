#pragma once

#include "engine/ui/Control.h"

namespace drennholt {

/// A control that each click turns on or off.
class Toggle : public Control {
public:
    bool IsOn() const { return on; }
    /// Raises `valueChanged` if that is a change.
    void SetOn(bool value);

    /// Seen only while the toggle is on.
    Ref<CanvasGroup> mark;
    Signal<bool> valueChanged;

private:
    void OnClick(const Pointer& /*pointer*/) override { SetOn(!on); }
    void Arrange(LayoutBox& box) override;

    bool on = false;
};

} // namespace drennholt
