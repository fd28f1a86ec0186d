#include "content/RunHud.h"
#include "content/places/Lab.h"
#include "content/player/PlayerHud.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "game/enemies/EnemyScanManager.h"
#include "playtest/Staging.h"
#include "playtest/Tour.h"
#include "playtest/WidgetSheets.h"

namespace drennholt {

namespace {

void AddBackground() {
    AddStudio({{-1, 0, -1}, {1, 2, 1}});
}

void Click(const Component& widget) {
    Controls().Feed(MouseEvent{ScreenBounds(widget.Object()).value().Center()});
    Controls().Feed(KeyEvent{Key::MouseLeft, true});
    Controls().Feed(KeyEvent{Key::MouseLeft, false});
}

void ShowWidgets() {
    AddBackground();
    Click(AddWidgetSheet().nameField);
    Controls().Feed(TextEvent{"Zoë Marlowe"});
}

void ShowOpenDropdown() {
    AddBackground();
    Click(AddWidgetSheet().language);
}

void ShowKeyHints() {
    AddBackground();
    AddHudSheet();
}

void ShowTouchControls() {
    ShowKeyHints();
    const Vec2 screen = Service<Display>().Size();
    const Vec2 thumb{screen.y / 4, screen.y * 3 / 4};
    Controls().Feed(PointerEvent{0, PointerPhase::Down, thumb});
    Controls().Feed(PointerEvent{0, PointerPhase::Move, thumb + Vec2(1, -2) * screen.y / 30.0f});
}

/// The lab's terminal, open on one kind's page of the enemy intel.
TourStop IntelPage(std::size_t row) {
    const auto setUp = [row] {
        SceneObject& lab = WireLab(World());
        WireLabMachines(lab, WirePlayerHud());
        AddCamera({-3.4f, 1.65f, -1.6f}, {-6.6f, 1.2f, 0.9f});
        EnemyScanManager& scan = *World().Find<EnemyScanManager>(Inactive::Include);
        scan.mainComputerPanel->Parent()->SetActive(true);
        scan.mainComputerPanel->SetActive(false);
        scan.enemyDetailPanel->SetActive(true);
        // Wired into a live scene, the panel has started before its rows were set.
        for (std::size_t other = 0; other < scan.entries.size(); ++other)
            scan.entries[other].panel->SetActive(other == row);
    };
    return {fmt::format("screen-intel-{}", EnemyScanManager::kDefaultCodes[row]), setUp, 0.5};
}

} // namespace

std::vector<TourStop> ScreenStops() {
    constexpr double kSettled = 0.2;
    std::vector<TourStop> stops{
        {"screen-widgets", ShowWidgets, kSettled},
        {"screen-widgets-dropdown", ShowOpenDropdown, kSettled},
        {"screen-key-hints", ShowKeyHints},
        {"screen-touch-controls", ShowTouchControls, kSettled},
    };
    for (std::size_t row = 0; row < EnemyScanManager::kDefaultCodes.size(); ++row)
        stops.push_back(IntelPage(row));
    return stops;
}

} // namespace drennholt
