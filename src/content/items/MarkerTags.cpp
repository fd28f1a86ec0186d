#include "content/items/MarkerTags.h"

#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/scene/Device.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HudMarker.h"

namespace drennholt {

namespace {

/// Room for the longest name, in canvas units.
constexpr Vec2 kTagRoom{150, 54};
constexpr float kFadeSeconds = 0.12f;

struct Tag {
    CanvasGroup* group;
    /// From the crosshair, in canvas units.
    Vec2 place;
};

std::vector<Tag> TagsAhead(const Camera& camera) {
    std::vector<Tag> tags;
    for (const HudMarker* marker : World().FindAll<HudMarker>()) {
        const Vec3 point = camera.WorldToScreen(marker->Object().Position() + marker->offset);
        auto* group = marker->Object().GetInChildren<CanvasGroup>();
        if (group && point.z > 0)
            tags.push_back({group, (Vec2(point) - Service<Display>().Size() / 2.0f) / marker->Scale()});
    }
    std::ranges::stable_sort(tags, {}, [](const Tag& tag) { return LengthSquared(tag.place); });
    return tags;
}

} // namespace

void MarkerTags::OnLateFrame() {
    const Camera* camera = Camera::Main();
    if (!camera)
        return;
    std::vector<Vec2> taken;
    for (const auto& [group, place] : TagsAhead(*camera)) {
        const bool hasRoom = std::ranges::none_of(
            taken, [&](Vec2 other) { return glm::all(glm::lessThan(glm::abs(place - other), kTagRoom)); });
        if (hasRoom)
            taken.push_back(place);
        group->alpha = MoveTowards(group->alpha, hasRoom ? 1.0f : 0.0f, Time().Delta() / kFadeSeconds);
    }
}

} // namespace drennholt
