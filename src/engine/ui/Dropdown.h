#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

#include <functional>
#include <string>
#include <vector>

namespace drennholt {

/// One choice out of a list, which opens over everything else, downwards or wherever there is room.
class Dropdown : public Control {
public:
    /// Fills the open list's rectangle, and returns a button for each option, each `rowHeight` high.
    using ListMaker =
        std::function<std::vector<Button*>(SceneObject& list, const Dropdown& dropdown, float rowHeight)>;

    static constexpr int kNone = -1;

    const std::vector<std::string>& Options() const { return options; }
    /// Silently chooses the first.
    void SetOptions(std::vector<std::string> texts);

    int Value() const { return value; }
    /// An index that is no option's chooses `kNone`. Raises `valueChanged` on a change to an option.
    void SetValue(int index);
    void SetValueSilently(int index);

    bool IsOpen() const { return static_cast<bool>(overlay); }
    void Close();

    /// Shows the chosen option.
    Ref<Label> caption;
    ListMaker makeList;
    Signal<int> valueChanged;

private:
    void OnClick(const Pointer& pointer) override;
    void OnLateFrame() override;
    void OnDisable() override;
    bool IsHighlighted() const override { return IsOpen() || Control::IsHighlighted(); }
    void Open(const Rect& bounds);

    std::vector<std::string> options;
    int value = kNone;
    Ref<SceneObject> overlay;
};

} // namespace drennholt
