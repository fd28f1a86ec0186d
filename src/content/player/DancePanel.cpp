/*
 * Builds the dance panel from a table of keys: each key becomes a button, and a click or its key
 * plays that dance and closes the panel. The DanceManager sits on the parent, not on the panel it
 * shows and hides.
 */
#include "content/player/DancePanel.h"

#include "content/ui/Controls.h"
#include "content/ui/Hud.h"
#include "engine/ui/KeyShortcut.h"
#include "engine/ui/NeedsPointer.h"

#include <fmt/format.h>

namespace drennholt {

namespace {

/// By dance, from 1. The digits belong to the hot bar.
constexpr Key kKeys[] = {Key::Z, Key::X, Key::C, Key::V, Key::B, Key::N};
constexpr int kDancesInRow = 2;

} // namespace

DanceManager& WireDancePanel(SceneObject& parent) {
    using namespace theme;
    const Panel panel = AddPanel(parent, "DancePanel", "Player/Dances", Vec2(640, 0));
    panel.root.Add<NeedsPointer>();
    DanceManager& dances = parent.Add<DanceManager>();
    dances.dancePanel = panel.root;

    AddKeyCap(panel.header, kDanceKey);
    AddIconButton(panel.header, "Close", Icon("close"))
        .clicked.Connect(&dances, &DanceManager::CloseDancePanel);

    SceneObject* row = nullptr;
    for (int index = 0; index < std::ssize(kKeys); ++index) {
        // A new row starts at index 0, 2 and 4, so six keys make three rows.
        if (index % kDancesInRow == 0)
            row = &AddRow(panel.body, "Row");
        const int dance = index + 1;
        // Index 0 becomes "Dance1", with the text term "Player/Dance1".
        const std::string name = fmt::format("Dance{}", dance);
        Button& button = AddButton(*row, name, "Player/" + name, ButtonKind::Plain, Placement::Growing());
        button.Object().Add<KeyShortcut>(kKeys[index]);
        // Moved to the front, so the key stands before the label.
        AddKeyCap(button.Object(), kKeys[index]).SetSiblingIndex(0);
        // The number is copied, as it ends with each pass of the loop.
        button.clicked.Connect(&dances, [&dances, dance] {
            dances.PlayerDance(dance);
            dances.CloseDancePanel();
        });
    }
    AddText(panel.body, "Note", "Player/DancesNote", kCaption);
    return dances;
}

} // namespace drennholt
