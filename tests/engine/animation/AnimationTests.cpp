/*
 * Drives an Animator through one small hand-written controller and reads the outcome from the rig:
 * bone angles, bone positions, blend shapes and skin matrices. Parameters choose the states,
 * frames move the clips on, and clip events climb from the animated body to a Listener on the
 * object above it. The numbers expected follow from the recipe text at sixty frames a second, so a
 * change to a length, an angle or the order of transitions there changes them too. The last test
 * spoils the same text in nine ways and checks that the error names the right line.
 */
#include "engine/animation/Animator.h"
#include "engine/animation/LookAnimator.h"
#include "engine/core/Assets.h"
#include "support/TestDevice.h"

namespace drennholt {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

// The recipe describes the right leg alone; the tests find its mirror image under names ending in
// .L. The order of the transitions matters, since the first that holds wins. The last test looks
// up pieces of this text word for word, so an edit here may need one there.
constexpr std::string_view kWalker = R"(
skeleton:
  bones:
    hips: {at: [0, 1, 0]}
    head: {parent: hips, at: [0, 1.5, 0]}
    thigh.R: {parent: hips, at: [0.1, 1, 0], spread: [0, 0, 90]}
    shin.R: {parent: thigh.R, at: [0.1, 0.5, 0]}
    foot.R: {parent: shin.R, at: [0.1, 0, 0]}
  blendShapes: [snarl]
parameters: {Speed: Real, Crouch: Bool, Dance: Integer, Nod: Trigger}
layers:
  body:
    states: {idle: {clip: none}, walk: {speedBy: Speed}, crouch: {}, spin: {}}
    transitions:
      - {to: spin, when: Dance == 2, fade: 0, keepPhase: true}
      - {to: crouch, when: Crouch, fade: 0.5}
      - {from: [idle], to: walk, when: Speed > 0.1 and not Crouch, fade: 0}
      - {to: idle, when: Speed < 0.1, fade: 0.5}
  head:
    mask: [head]
    states: {still: {clip: none}, nod: {}}
    transitions:
      - {to: nod, when: Nod, fade: 0}
      - {from: [nod], to: still, after: 1, fade: 0}
clips:
  walk:
    loop: true
    mirror: 0.5
    bones: {thigh.R: {pitch: [-30, 30], roll: 10}}
    events: {0: Step, 0.5: Step}
  crouch:
    mirror: 0
    bones: {hips: {y: -0.4}}
    reach: {foot.R: {x: 0.05}}
  spin: {loop: true, bones: {hips: {yaw: {0: 0, 1: 360}}}}
  nod:
    length: 0.5
    bones: {head: {pitch: 40}, hips: {y: 5}}
    blendShapes: {snarl: [0, 1]}
    events: {1: Step}
)";

// Takes two vectors as equal when they lie less than 0.01 apart, and prints the actual one on a
// failure.
MATCHER_P(IsNear, expected, testing::PrintToString(std::array{expected.x, expected.y, expected.z})) {
    *result_listener << arg.x << " " << arg.y << " " << arg.z;
    return Distance(arg, expected) < 0.01f;
}

// Counts the steps that reach it. When fatal, it destroys its own object, and with it the animator
// below, while the event is still being delivered.
struct Listener : Component {
    Listener() { Receive("Step", &Listener::OnStep); }
    void OnStep() {
        ++steps;
        if (fatal)
            Object().Destroy();
    }

    int steps = 0;
    bool fatal = false;
};

// The members are built in the order they are written, and each needs the ones before it. No rig
// is added by hand: it is already on the body once the Animator is there.
struct AnimatorTest : DeviceTest {
    // Gives a bone's rotation relative to its parent in degrees: pitch in x, yaw in y, roll in z.
    Vec3 Angles(std::string_view bone) {
        return EulerAngles(rig.CurrentPose().local[rig.GetSkeleton().IndexOf(bone)].rotation);
    }

    SceneObject& owner = World().Create("Walker");
    Listener& listener = owner.Add<Listener>();
    Animator& animator = owner.AddChild("Body").Add<Animator>(
        AnimatorController::From(DataNode::Parse(kWalker, "walker.yaml")));
    Rig& rig = *animator.Object().Get<Rig>();
};

TEST(Curve, PassesThroughItsKeysWithoutOvershootAndLoopsWithoutASeam) {
    const Curve loop(DataNode::Parse("{0.2: 0, 0.3: 10, 0.8: 11, 0.9: 8}", "curve.yaml"), true);
    EXPECT_NEAR(loop(0.3f), 10, 1e-4f);
    // Value and slope must both agree at the two ends, or the loop would show a jump or a kink.
    EXPECT_NEAR(loop(0), loop(1), 1e-3f);
    EXPECT_NEAR(loop(0.001f) - loop(0), loop(1) - loop(0.999f), 1e-3f);
    // A middle of 5.5 with 5.5 to either side allows 0 to 11, the lowest and the highest key, so
    // any overshoot fails.
    for (int step = 0; step <= 100; ++step)
        EXPECT_NEAR(loop(step / 100.0f), 5.5f, 5.5001f) << step;

    // A plain list spreads its keys evenly: three values stand at 0, 0.5 and 1.
    const Curve once(DataNode::Parse("[1, 2, 7]", "curve.yaml"), false);
    EXPECT_THAT((std::array{once(0), once(0.5f), once(1)}), ElementsAre(1, 2, 7));
}

TEST_F(AnimatorTest, MirroredLimbFollowsHalfACycleLaterAtTheParametersSpeed) {
    animator.SetReal("Speed", 2);
    // Fifteen frames are a quarter of a second, which at speed 2 is half a cycle. The right thigh
    // has gone from -30 to 30, and the left, half a cycle behind, is at -30 with its roll
    // reversed.
    device->RunFrames(15);
    EXPECT_THAT(Angles("thigh.R"), IsNear(Vec3(30, 0, 10)));
    EXPECT_THAT(Angles("thigh.L"), IsNear(Vec3(-30, 0, -10)));
}

TEST_F(AnimatorTest, FirstTransitionThatHoldsWinsAndKeepsItsStateFromRestarting) {
    animator.SetReal("Speed", 1);
    device->RunFrames(10);
    animator.SetInteger("Dance", 2);
    // The conditions for spin and crouch now both hold, and spin is listed first.
    animator.SetBool("Crouch", true);
    device->RunFrames(5);
    EXPECT_TRUE(animator.IsIn("spin"));
    // Ten frames of walking and five of spinning make a quarter of a cycle, and a quarter of 360
    // is 90. That works because keepPhase carries the walk's phase over and because spin does not
    // start anew while its condition goes on holding.
    EXPECT_THAT(Angles("hips"), IsNear(Vec3(0, 90, 0)));

    animator.SetInteger("Dance", 0);
    animator.SetBool("Crouch", false);
    device->RunFrames();
    // Speed is still 1, so the way to idle is shut as well.
    EXPECT_TRUE(animator.IsIn("spin")) << "only idle leads to walk";
}

TEST_F(AnimatorTest, AnInterruptedFadeDoesNotJump) {
    animator.SetBool("Crouch", true);
    // Halfway through a fade of half a second, the hips have sunk by half of 0.4.
    device->RunFrames(15);
    EXPECT_NEAR(rig.BonePosition("hips").y, 0.8f, 0.01f);

    animator.SetBool("Crouch", false);
    // Forty frames outlast the half-second fade back. Starting that fade from the full crouch or
    // from idle instead of the present pose would move the hips by 0.2 in one frame, far over the
    // limit.
    for (int frame = 0; frame < 40; ++frame) {
        const float before = rig.BonePosition("hips").y;
        device->RunFrames();
        ASSERT_NEAR(rig.BonePosition("hips").y, before, 0.025f) << frame;
    }
    EXPECT_EQ(rig.BonePosition("hips").y, 1);
}

TEST_F(AnimatorTest, ReachingFeetStayOnTheFloorUnderLoweredHips) {
    // Play enters the state without a fade, so the pose can be checked before a frame has run.
    animator.Play("crouch");
    // The foot rests at 0.1 and the reach adds 0.05. The hips drop by 0.4, yet the foot keeps its
    // height.
    EXPECT_THAT(rig.BonePosition("foot.R"), IsNear(Vec3(0.15f, 0, 0)));
    EXPECT_THAT(rig.BonePosition("foot.L"), IsNear(Vec3(-0.15f, 0, 0)));
    EXPECT_THAT(rig.Socket("foot.L").Up(), IsNear(kUp));
    // The shin begins at the knee. Two bones of 0.5 must now span about 0.6, which pushes the knee
    // some 0.4 forward.
    EXPECT_GT(rig.BonePosition("shin.L").z, 0.3f);
}

TEST_F(AnimatorTest, ATriggerPlaysAMaskedLayerOnceAndRestartsIt) {
    std::vector<std::string> fired;
    animator.triggered.Connect(this, [&](int index) { fired.push_back(animator.Parameters()[index].name); });
    animator.SetReal("Speed", 2);
    animator.SetTrigger("Nod");
    device->RunFrames(15);
    EXPECT_THAT(fired, ElementsAre("Nod"));
    EXPECT_NEAR(Angles("head").x, 40, 0.01f);
    EXPECT_NEAR(Angles("thigh.R").x, 30, 0.01f);
    EXPECT_EQ(rig.BonePosition("hips").y, 1) << "outside the mask";
    // Fifteen frames are half of the nod's half second, so the snarl is halfway from 0 to 1.
    EXPECT_NEAR(rig.BlendShapeWeight("snarl"), 0.5f, 0.01f);

    // The nod lasts 30 frames. Without a restart it would be over 15 frames from here; with one it
    // is still going after 25 and over after 35.
    animator.SetTrigger("Nod");
    device->RunFrames(25);
    EXPECT_TRUE(animator.IsIn("nod"));
    device->RunFrames(10);
    EXPECT_TRUE(animator.IsIn("still"));
    EXPECT_EQ(Angles("head").x, 0);
}

TEST_F(AnimatorTest, EachEventReachesTheObjectsAboveOnceAtAnyFrameRate) {
    animator.SetTrigger("Nod");
    // The nod's event sits at the very end of its clip, where the layer also leaves the state, and
    // it must still arrive once.
    device->Run(2);
    EXPECT_EQ(listener.steps, 1);

    animator.SetReal("Speed", 1);
    // The walk steps at every half second. 135 frames are 2.25 seconds, which take in 0, 0.5, 1,
    // 1.5 and 2.
    device->RunFrames(135);
    EXPECT_EQ(listener.steps, 1 + 5);
    // Two more seconds in coarse frames lead to 4.25 and pass 2.5, 3, 3.5 and 4.
    device->RunFrames(20, 0.1);
    EXPECT_EQ(listener.steps, 1 + 5 + 4);

    listener.fatal = true;
    // A Ref turns empty when its target is destroyed, while the fixture's plain references must
    // not be used after that.
    const Ref<Rig> survivor = rig;
    device->Run(1);
    EXPECT_FALSE(survivor);
}

TEST_F(AnimatorTest, AnUnknownParameterOrStateIsAnError) {
    EXPECT_TRUE(animator.Has("Nod", Animator::Kind::Trigger));
    EXPECT_FALSE(animator.Has("Nod", Animator::Kind::Bool));
    // The name exists but belongs to a trigger, and a parameter is found by name and kind
    // together.
    animator.SetBool("Nod", true);
    EXPECT_TRUE(device->TakeError("no Bool parameter \"Nod\""));
    animator.Play("fly");
    EXPECT_TRUE(device->TakeError("no state \"fly\""));
}

TEST_F(AnimatorTest, SkinMatricesBringASpreadLimbBackToRest) {
    const Mat4 shin = rig.SkinMatrices()[rig.GetSkeleton().IndexOf("shin.L")];
    // The spread turns the leg sideways from the hip, so the left foot, one leg's length out, is
    // modelled at (-1.1, 1, 0). The matrix must bring it to its resting place at (-0.1, 0, 0).
    EXPECT_THAT(Vec3(shin * Vec4(-1.1f, 1, 0, 1)), IsNear(Vec3(-0.1f, 0, 0)));
}

TEST_F(AnimatorTest, ThePoseIsWorkedOutOnlyForWhoeverAsksOrForAnActiveSocket) {
    struct Counter : PoseModifier {
        void ModifyPose(Pose&) override { ++calls; }
        int calls = 0;
    };
    auto& counter = rig.Object().Add<Counter>();
    rig.AddModifier(counter, PoseModifier::Order::Ragdoll);
    // Crouching changes the pose from frame to frame, so zero calls cannot come from a pose that
    // stood still.
    animator.SetBool("Crouch", true);
    device->RunFrames(5);
    EXPECT_EQ(counter.calls, 0);
    rig.SkinMatrices();
    SceneObject& head = rig.Socket("head");
    // The matrices and the socket were asked for in the same frame and share one working out.
    EXPECT_EQ(counter.calls, 1);

    // From here the active socket asks for the pose as frames pass. Once the crouch is complete,
    // the head is at 1.5 - 0.4 = 1.1.
    device->Run(1);
    EXPECT_THAT(head.Position(), IsNear(Vec3(0, 1.1f, 0)));
    head.SetActive(false);
    counter.calls = 0;
    device->RunFrames(5);
    EXPECT_EQ(counter.calls, 0);
}

TEST_F(AnimatorTest, TheHeadFollowsItsTargetWithinLimitsAndEasesBack) {
    owner.SetRotation(Euler(0, 90, 0));
    auto& look =
        rig.Object().Add<LookAnimator>(std::vector<LookAnimator::Share>{{"hips", 0.3f}, {"head", 0.7f}});
    const SceneObject& head = rig.Socket("head");
    look.target = World().Create("Target", {4, 3.5f, 4});
    device->Run(2);
    // The head is 1.5 high, so the target lies at (4, 2, 4) from it, 45 degrees to the side of
    // where the owner faces.
    EXPECT_THAT(head.Forward(), IsNear(Normalized(Vec3(4, 2, 4))));
    EXPECT_NEAR(head.Right().y, 0, 0.01f);

    // This point is behind the owner and level with the head, so the whole angle left over is yaw
    // and must stop at the limit.
    look.target->SetPosition({-4, 1.5f, -1});
    device->Run(2);
    EXPECT_NEAR(Angle(head.Forward(), owner.Forward()), look.maxYaw, 0.1f);

    look.target->Destroy();
    device->Run(2);
    EXPECT_THAT(head.Forward(), IsNear(owner.Forward()));
}

TEST(AnimatorController, AMistakeNamesItsLine) {
    struct Mistake {
        std::string_view right, wrong, complaint;
    };
    for (const auto& [right, wrong, complaint] : std::initializer_list<Mistake>{
             {"parent: shin.R", "parent: knee.R", "no bone \"knee.R\""},
             {"Dance == 2", "Dance = 2", "is not like"},
             {"when: Nod", "when: Shake", "no parameter \"Shake\""},
             {"to: still", "to: calm", "no state \"calm\""},
             {"spin: {}", "spin: {clip: twirl}", "no clip \"twirl\""},
             {"{0: 0, 1: 360}", "{0.5: 0, 0.2: 360}", "times must rise"},
             {"{1: Step}", "{2: Step}", "from 0 to 1"},
             {"reach: {foot.R", "reach: {head", "two above it"},
             {"length: 0.5", "length: 0", "above 0"},
         }) {
        std::string text(kWalker);
        // This finds the first place where the text occurs, so that has to be the one meant to be
        // spoiled.
        const std::size_t at = text.find(right);
        const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<int>(at), '\n');
        text.replace(at, right.size(), wrong);
        EXPECT_THAT([&] { AnimatorController(DataNode::Parse(text, "walker.yaml")); },
                    ThrowsMessage<AssetError>(
                        AllOf(HasSubstr(fmt::format("walker.yaml:{}", line)), HasSubstr(complaint))));
    }
}

} // namespace
} // namespace drennholt
