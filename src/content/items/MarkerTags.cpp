#include "content/items/MarkerTags.h"

#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/scene/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HudMarker.h"

namespace drennholt {

namespace {

/// Room for the longest name, in canvas units.
constexpr Vec2 kTagRoom{150, 54};
/// From the marked point to the tag's left edge, past the viewfinder.
constexpr float kTagIndent = 26;
constexpr float kFadeSeconds = 0.12f;

struct Tag {
    CanvasGroup* group;
    /// From the crosshair, in canvas units.
    Vec2 place;
    /// Where the tag may reach, in pixels from the top left.
    Rect extent;
};

bool Overlap(const Rect& one, const Rect& other) {
    return glm::all(glm::lessThan(one.min, other.max)) && glm::all(glm::lessThan(other.min, one.max));
}

std::vector<Tag> TagsAhead(const Camera& camera) {
    std::vector<Tag> tags;
    for (const HudMarker* marker : World().FindAll<HudMarker>()) {
        const Vec3 point = camera.WorldToScreen(marker->Object().Position() + marker->offset);
        auto* group = marker->Object().GetInChildren<CanvasGroup>();
        if (!group || point.z <= 0)
            continue;
        const float scale = marker->Scale();
        const Vec2 corner = Vec2(point) + Vec2(kTagIndent, -kTagRoom.y / 2) * scale;
        tags.push_back({group,
                        (Vec2(point) - Service<Display>().Size() / 2.0f) / scale,
                        {corner, corner + kTagRoom * scale}});
    }
    std::ranges::stable_sort(tags, {}, [](const Tag& tag) { return LengthSquared(tag.place); });
    return tags;
}

} // namespace

void MarkerTags::OnLateFrame() {
    const Camera* camera = Camera::Main();
    if (!camera)
        return;
    const std::vector<Tag> tags = TagsAhead(*camera);
    if (tags.empty())
        return;
    const std::vector<Rect> clear = ClearAreas();
    std::vector<Vec2> taken;
    for (const auto& [group, place, extent] : tags) {
        const bool hasRoom =
            std::ranges::none_of(
                taken,
                [&](Vec2 other) { return glm::all(glm::lessThan(glm::abs(place - other), kTagRoom)); }) &&
            std::ranges::none_of(clear, [&](const Rect& area) { return Overlap(extent, area); });
        if (hasRoom)
            taken.push_back(place);
        group->alpha = MoveTowards(group->alpha, hasRoom ? 1.0f : 0.0f, Time().Delta() / kFadeSeconds);
    }
}

std::vector<Rect> MarkerTags::ClearAreas() const {
    std::vector<Rect> areas;
    for (const Ref<SceneObject>& object : keepClear)
        if (object && object->IsActive())
            if (const std::optional<Rect> bounds = ScreenBounds(*object))
                areas.push_back(*bounds);
    return areas;
}

} // namespace drennholt
