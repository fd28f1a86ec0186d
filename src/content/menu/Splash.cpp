/*
 * Starts the services, applies the stored display settings, then puts up a still screen with an
 * icon, a title, a rule and a motto in one column. A LoadMenu is created last and is handed no
 * reference to the screen.
 */
#include "content/Services.h"
#include "content/menu/FrontEnd.h"
#include "content/ui/Panels.h"
#include "engine/ui/Stack.h"
#include "game/menu/DisplaySettings.h"
#include "game/menu/LoadMenu.h"

namespace drennholt {

using namespace theme;

void WireSplash(Scene& scene) {
    WireServices(scene);
    // Before the first frame is drawn, at the rate that the player chose.
    ApplyStoredDisplaySettings();

    scene.Wire([&] {
        SceneObject& screen = AddScreen("Splash", kMenuLayer);
        AddImage(screen, "Background", kSunken);
        SceneObject& column = AddColumn(screen, "Logo", Placement::At(anchor::kCenter), kGap);
        // The placement centres the column on the screen; this centres its children within the
        // column.
        column.Get<Column>()->alignment = anchor::kCenter;
        AddIcon(column, "Eye", Icon("disc"), 72, kAmber);
        AddText(column, "Title", "Splash/Title", kTitle.Aligned(anchor::kCenter));
        AddImage(column, "Rule", kAmber, {}, Placement::Sized(360, 3));
        AddText(column, "Motto", "Splash/Motto", kCaption.Aligned(anchor::kCenter));

        scene.Create("LoadMenu").Add<LoadMenu>();
    });
}

} // namespace drennholt
