#pragma once

#include "engine/ui/Control.h"

#include <map>
#include <optional>

namespace drennholt {

/// Takes each pointer to the control on which it went down, for as long as it stays down.
class PointerRouter {
public:
    /// `target` is the widget that caught the pointer.
    void Down(const PointerEvent& event, Widget& target);
    void Move(const PointerEvent& event);
    /// For a cancel too, which never clicks.
    void Up(const PointerEvent& event);
    static void Scroll(float notches, const Widget& target);

    /// Lets go of the controls that can no longer be used.
    void ReleaseUnusable();

private:
    struct Touch {
        Ref<SceneObject> origin;
        Ref<Control> control;
        Vec2 start{};
        Vec2 last{};
        /// It has moved far enough to tell which way it is going.
        bool dragging = false;
    };

    static std::optional<Pointer> AsSeenBy(const SceneObject& object, Vec2 from, Vec2 to);
    static Control* HeldControl(const Touch& touch, PointerId id);
    static void Grab(Touch& touch, Control& control, const PointerEvent& event);
    static void BeginDrag(Touch& touch, const PointerEvent& event);

    std::map<PointerId, Touch> touches;
};

} // namespace drennholt
