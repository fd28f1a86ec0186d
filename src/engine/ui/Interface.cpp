/*
 * Finds the widget at a point, and on that rests the rest: routing pointers, judging key shortcuts
 * and tracking what the mouse is over. Screen canvases are asked from the front, and world
 * canvases only when none of those catches the point. The constructor connects the service to
 * input, to the interface stage and to the display's two drawing signals. Canvases are looked up
 * and laid out afresh for each query and each drawing, so no layout is kept between them.
 */
#include "engine/ui/Interface.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Device.h"
#include "engine/ui/KeyShortcut.h"
#include "engine/ui/Painter.h"
#include "engine/ui/ScreenCanvas.h"
#include "engine/ui/ShownFor.h"
#include "engine/ui/WorldCanvas.h"

#include <ranges>

namespace drennholt {

namespace {

/// A world canvas that is seen smaller than this many pixels is not worth drawing.
constexpr float kSmallestSeen = 4;

template <class T>
std::vector<T*> Live() {
    std::vector<T*> canvases = World().FindAll<T>();
    std::erase_if(canvases, [](const T* canvas) { return !canvas->IsLive(); });
    return canvases;
}

// The sort is stable: canvases of equal order stay as `FindAll` gave them, for drawing and hit
// testing alike.
std::vector<ScreenCanvas*> ScreenCanvasesFromTheBack() {
    std::vector<ScreenCanvas*> canvases = Live<ScreenCanvas>();
    std::ranges::stable_sort(canvases, {}, &ScreenCanvas::sortOrder);
    return canvases;
}

Widget* ScreenWidgetAt(Vec2 point) {
    const std::vector<ScreenCanvas*> canvases = ScreenCanvasesFromTheBack();
    for (const ScreenCanvas* canvas : std::views::reverse(canvases))
        if (Widget* widget = canvas->LayOut().WidgetAt(point))
            return widget;
    return nullptr;
}

bool HiddenByScheme(const SceneObject& object) {
    return std::ranges::any_of(object.GetAll<ShownFor>(), [](const ShownFor* shown) {
        return shown->IsLive() && shown->scheme != Controls().Scheme();
    });
}

// Nearness is measured to the canvas's own position, not to the point that is hit. A nearer canvas
// with no catching widget there does not block one behind it.
Widget* WorldWidgetAt(Vec2 point) {
    Widget* nearest = nullptr;
    float nearestDistance = kInfinity;
    for (const WorldCanvas* canvas : Live<WorldCanvas>()) {
        const std::optional<Vec2> onSurface = canvas->ScreenToSurface(point);
        if (!onSurface || !Rect{{}, canvas->size}.Contains(*onSurface))
            continue;
        const float distance = Distance(canvas->Object().Position(), Camera::Main()->Object().Position());
        if (Widget* widget = distance < nearestDistance ? canvas->LayOut().WidgetAt(*onSurface) : nullptr) {
            nearest = widget;
            nearestDistance = distance;
        }
    }
    return nearest;
}

} // namespace

Interface::Interface() {
    Controls().pointed.Connect(this, &Interface::Route);
    Controls().scrolled.Connect(this, [](float notches) {
        if (const std::optional<Vec2> mouse = Controls().MousePosition())
            if (const Widget* target = WidgetAt(*mouse))
                PointerRouter::Scroll(notches, *target);
    });
    Device::Current().On(Stage::Interface).Connect(this, [this] {
        router.ReleaseUnusable();
        RouteKeys();
    });
    Service<Display>().drawScreen.Connect(this, &Interface::DrawScreen);
    Service<Display>().drawWorld.Connect(this, &Interface::DrawWorld);
}

Widget* Interface::WidgetAt(Vec2 point) {
    Widget* widget = ScreenWidgetAt(point);
    return widget ? widget : WorldWidgetAt(point);
}

// Looks for the first object with bounds, from this one up to its canvas, and tests what catches a
// pointer at the middle of those bounds. Without a canvas above it, nothing is reachable.
bool Interface::IsReachable(const SceneObject& object) {
    const Canvas* canvas = object.GetInParents<Canvas>();
    if (!canvas)
        return false;
    // Climbs only past what the scheme hides, for the keyboard's stand-in for a touch button.
    const SceneObject* place = &object;
    bool hiddenByScheme = false;
    std::optional<Rect> bounds = ScreenBounds(*place);
    while (!bounds && place != &canvas->Object()) {
        hiddenByScheme |= HiddenByScheme(*place);
        place = place->Parent();
        bounds = ScreenBounds(*place);
    }
    // The middle must lie on the canvas. Having climbed is accepted only if the scheme hid
    // something on the way; an object without bounds for another reason is out of reach.
    const std::optional<Rect> screen = ScreenBounds(canvas->Object());
    if (!bounds || !screen || !screen->Contains(bounds->Center()) || (place != &object && !hiddenByScheme))
        return false;
    // What a world canvas shows never covers the screens.
    const bool onScreen = dynamic_cast<const ScreenCanvas*>(canvas) != nullptr;
    const Widget* top = onScreen ? ScreenWidgetAt(bounds->Center()) : WidgetAt(bounds->Center());
    if (place == &object)
        return top && top->Object().IsWithin(object);
    // The hidden object leaves a gap, so finding nothing there is fine, but a widget from outside
    // `place` means that it is covered.
    return !top || top->Object().IsWithin(*place);
}

void Interface::AddShortcut(KeyShortcut& shortcut) {
    shortcuts.emplace_back(&shortcut);
}

void Interface::RouteKeys() {
    // Destroyed shortcuts go first, as the loop below dereferences the rest unchecked.
    std::erase_if(shortcuts, [](const Ref<KeyShortcut>& shortcut) { return !shortcut; });
    // Every shortcut of a key is judged before any clicks, so that a pop-up that closes on its key does not
    // uncover another button for the same press.
    std::vector<Ref<Button>> reached;
    for (const Ref<KeyShortcut>& shortcut : shortcuts) {
        if (!shortcut->IsLive() || !Controls().WasPressed(shortcut->key))
            continue;
        Button* button = shortcut->Object().Get<Button>();
        if (button && button->IsInteractable() && IsReachable(button->Object()))
            reached.emplace_back(button);
    }
    // An earlier click may have destroyed or disabled a later button, so both are checked again;
    // reachability is not.
    for (const Ref<Button>& button : reached)
        if (button && button->IsInteractable())
            button->Guarded([&] { button->clicked(); });
}

void Interface::Route(const PointerEvent& event) {
    if (event.phase == PointerPhase::Move)
        return router.Move(event);
    // Any phase besides `Move` and `Down` ends the press.
    if (event.phase != PointerPhase::Down)
        return router.Up(event);

    // Held by `Ref`, since a handler of `pressed` may destroy the widget.
    const Ref<Widget> target = WidgetAt(event.position);
    // Comes before `Down`, so that a field being typed in lets go before the pressed one begins.
    pressed(target.Get());
    if (target)
        router.Down(event, *target);
}

void Interface::DrawScreen(DrawList& list) {
    const std::optional<Vec2> mouse = Controls().MousePosition();
    Widget* underMouse = nullptr;
    // Goes from back to front, so later canvases paint over earlier ones and the last hit is the
    // front one.
    for (const ScreenCanvas* canvas : ScreenCanvasesFromTheBack()) {
        canvas->Guarded([&] {
            const LayoutBox root = canvas->LayOut();
            Painter painter(list, Painter::Surface::Screen, canvas->Scale());
            root.Paint(painter);
            if (Widget* widget = mouse ? root.WidgetAt(*mouse) : nullptr)
                underMouse = widget;
        });
    }
    list.clip = DrawList::kNoClip;
    // World canvases count only when no screen widget is under the mouse; without a free mouse
    // there is no hovered widget.
    hovered = underMouse || !mouse ? underMouse : WorldWidgetAt(*mouse);
}

void Interface::DrawWorld(std::vector<PlacedDrawList>& lists) {
    for (const WorldCanvas* canvas : Live<WorldCanvas>()) {
        const float pixelsPerUnit = canvas->PixelsPerUnit(*Camera::Main());
        // The diagonal is what counts: 3 by 4 units at half a pixel per unit make 2.5 pixels, and
        // are skipped.
        if (Length(canvas->size) * pixelsPerUnit < kSmallestSeen)
            continue;
        // The reference holds for this turn only, as the next `emplace_back` may move the lists.
        PlacedDrawList& placed = lists.emplace_back(PlacedDrawList{.toWorld = canvas->SurfaceToWorld()});
        Painter painter(placed.list, Painter::Surface::World, pixelsPerUnit);
        canvas->Guarded([&] { canvas->LayOut().Paint(painter); });
    }
}

} // namespace drennholt
