/*
 * Links rooms that touch, then walks from the eye's room through the openings to find which others
 * may show. Each room has a window, the rectangle of the picture left after the openings on the
 * way to it. Rectangles are drawn round the true shapes, so a room may be kept needlessly.
 */
#include "engine/render/Floorplan.h"

namespace drennholt {

namespace {

// Both the gap across which rooms still touch and the least clip w at which a corner is projected.
constexpr float kTouch = 0.02f;
/// Parts of the picture, which runs from -1 to 1 each way.
constexpr Rect kWholePicture{Vec2(-1), Vec2(1)};
// Inside out, so joining it with a rectangle gives just that rectangle.
constexpr Rect kNothing{Vec2(kInfinity), Vec2(-kInfinity)};

Bounds Grown(const Bounds& box, float by) {
    return {box.min - by, box.max + by};
}

Rect Joined(const Rect& a, const Rect& b) {
    return {glm::min(a.min, b.min), glm::max(a.max, b.max)};
}

/// What of the picture the box may cover.
Rect Outline(const Bounds& box, const View& view) {
    if (!view.Sees(box))
        return kNothing;
    Rect outline = kNothing;
    for (int corner = 0; corner < 8; ++corner) {
        // The bits of `corner` choose between min and max by axis: 5 takes the greatest x and z
        // and the least y.
        const Vec3 point = glm::mix(box.min, box.max, glm::bvec3(corner & 1, corner & 2, corner & 4));
        const Vec4 clip = view.toClip * Vec4(point - view.eye, 1);
        // Dividing by a tiny or negative w would throw the corner far off or mirror it, so the
        // whole picture is assumed.
        if (clip.w < kTouch)
            return kWholePicture;
        outline = Joined(outline, {Vec2(clip) / clip.w, Vec2(clip) / clip.w});
    }
    return outline;
}

} // namespace

Floorplan::Floorplan(std::span<const Room> plan) {
    for (const Room& room : plan) {
        rooms.push_back({room.box, Grown(room.box, room.slack + kTouch)});
        for (const Room& other : plan) {
            if (&other == &room || !Grown(room.box, kTouch).Overlaps(other.box))
                continue;
            // Inside out when there is a small gap, which growing puts right: rooms ending at 4
            // and starting at 4.01 give 3.99 to 4.02 without slack.
            const Bounds common{glm::max(room.box.min, other.box.min), glm::min(room.box.max, other.box.max)};
            rooms.back().openings.push_back({Grown(common, std::max(room.slack, other.slack) + kTouch),
                                             static_cast<std::size_t>(&other - plan.data())});
        }
    }
}

std::size_t Floorplan::RoomAt(Vec3 point) const {
    const auto distance = [point](const LinkedRoom& room) { return room.box.DistanceTo(point); };
    return std::ranges::min_element(rooms, {}, distance) - rooms.begin();
}

std::optional<std::vector<Bounds>> Floorplan::RoomsInSight(const View& view) const {
    // By room: the part of the picture in which it may show. That only grows, so the search ends.
    std::vector<Rect> windows(rooms.size(), kNothing);
    std::vector<std::size_t> open;
    for (std::size_t index = 0; index < rooms.size(); ++index) {
        // Slack can put the eye in several rooms at once, and the search starts from each of them.
        if (rooms[index].withSlack.Contains(view.eye)) {
            windows[index] = kWholePicture;
            open.push_back(index);
        }
    }
    if (open.empty())
        return std::nullopt;

    while (!open.empty()) {
        const std::size_t from = open.back();
        open.pop_back();
        for (const auto& [bounds, to] : rooms[from].openings) {
            const Rect outline = Outline(bounds, view);
            const Rect through{glm::max(outline.min, windows[from].min),
                               glm::min(outline.max, windows[from].max)};
            // Goes on only if the opening shows through the window and adds to what the next room
            // has. A part from 0 to 0.3 adds nothing to a window from -0.5 to 0.5.
            if (glm::any(glm::greaterThan(through.min, through.max)) ||
                Joined(windows[to], through) == windows[to])
                continue;
            windows[to] = Joined(windows[to], through);
            open.push_back(to);
        }
    }

    std::vector<Bounds> seen;
    for (std::size_t index = 0; index < rooms.size(); ++index)
        if (windows[index] != kNothing)
            seen.push_back(rooms[index].withSlack);
    return seen;
}

} // namespace drennholt
