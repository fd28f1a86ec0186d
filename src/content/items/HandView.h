#pragma once

#include "content/items/Gesture.h"
#include "engine/animation/Rig.h"

namespace drennholt {

class FirstPersonController;
struct Item;

/// The hand that a player sees of themselves, with what it holds. Its object rides with the camera.
///
/// It is drawn as a miniature close to the eyes. That looks exactly the same, but stays inside the
/// character's capsule, where no wall can cut it.
class HandView : public PoseModifier {
public:
    static constexpr float kMiniature = 0.14f;

    /// The hand lags behind the eyes as `trail` does.
    HandView(FirstPersonController& player, SceneObject& trail);

    /// None empties the hand.
    void Show(const Item* item);

    void Play(std::string_view gestureName);

    /// The swing has met something, and hangs in it for an instant.
    void Jolt();

    /// Takes the body's own arm away, or the player would see two right hands.
    void ModifyPose(Pose& pose) override;

private:
    void OnCreate() override;
    void OnLateFrame() override;

    void AddGlove(const Item& item);
    Vec3 Stride();
    Quat Lag() const;

    Ref<FirstPersonController> player;
    Ref<SceneObject> trail;

    /// All that is seen, or none. The hand and the arm are below it.
    Ref<SceneObject> view;
    Ref<SceneObject> hand;
    Ref<SceneObject> wrist;
    Ref<SceneObject> arm;
    Vec3 rest{};

    const Gesture* gesture = nullptr;
    float gestureTime = 0;
    float hangTime = 0;

    float strideAngle = 0;
    float strideSize = 0;
};

} // namespace drennholt
