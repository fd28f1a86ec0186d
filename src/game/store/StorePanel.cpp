/*
 * Pops a panel in and out by scaling its body over half a second, with `opened` sent as the
 * opening starts and `closed` when the closing has finished.
 */
#include "game/store/StorePanel.h"

namespace drennholt {

namespace {

constexpr float kPopSeconds = 0.5f;

} // namespace

Tween PopIn(SceneObject& root, Ref<SceneObject> body) {
    root.SetActive(true);
    body->SetLocalScale(Vec3(0));
    return TweenTo(ScaleOf(std::move(body)), Vec3(1), kPopSeconds).Eased(Ease::OutBack);
}

Tween PopOut(Ref<SceneObject> root, Ref<SceneObject> body, std::function<void()> done) {
    return TweenTo(ScaleOf(std::move(body)), Vec3(0), kPopSeconds)
        .Eased(Ease::InBack)
        .OnComplete([root = std::move(root), done = std::move(done)] {
            if (root)
                root->SetActive(false);
            if (done)
                done();
        });
}

void StorePanel::Open() {
    // Stops a closing still under way, whose completion would deactivate the root that is about to
    // be shown.
    pop.Kill();
    isOpen = true;
    pop = PopIn(*root, body);
    opened();
}

void StorePanel::Close() {
    if (!isOpen)
        return;
    isOpen = false;
    pop.Kill();
    // The panel may be gone by the time the tween completes, hence the test of the reference.
    pop = PopOut(root, body, [self = Ref<StorePanel>(this)] {
        if (self)
            self->closed();
    });
}

} // namespace drennholt
