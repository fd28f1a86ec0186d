#include "net/session/NetworkAnimator.h"

#include "engine/core/DataNode.h"
#include "net/support/ToyGame.h"

namespace drennholt {
namespace {

const Template& Puppet() {
    static const auto controller = AnimatorController::From(DataNode::Parse(R"(
        skeleton: {bones: {root: {at: [0, 0, 0]}}}
        parameters: {Run: Bool, Dance: Integer, Speed: Real, Wave: Trigger}
        layers: {body: {states: {idle: {clip: none}}}}
    )",
                                                                            "puppet"));
    static const Template recipe{"Puppet", [](SceneObject& root) {
                                     root.Add<NetworkObject>();
                                     root.Add<NetworkAnimator>(
                                         root.AddChild("Body").Add<Animator>(controller));
                                 }};
    return recipe;
}

class NetworkAnimatorTest : public AnyWeatherTest {
protected:
    void Equip(TestPeer& /*peer*/) override { Service<NetworkTemplates>().Add(Puppet()); }
};
IN_EVERY_WEATHER(NetworkAnimatorTest);

TEST_P(NetworkAnimatorTest, EveryCopyHasTheAuthoritysParameters) {
    TestPeer& holder = Join();
    TestPeer& other = Join();
    const NetworkId id = Spawn(holder, Puppet());
    Settle();
    int waves = 0;
    other.Find<Animator>(id)->triggered.Connect(this, [&](int) { ++waves; });

    holder.Do([&] {
        Animator& animator = *holder.Find<Animator>(id);
        animator.SetBool("Run", true);
        animator.SetInteger("Dance", -3);
        animator.SetReal("Speed", 0.7f);
        animator.SetTrigger("Wave");
        holder.Find<NetworkAnimator>(id)->SetTrigger("Wave");
    });
    Settle();
    other.Do([&] { other.Find<Animator>(id)->SetBool("Run", false); });
    Join();
    Settle();

    EXPECT_EQ(waves, 1);
    for (const auto& peer : peers) {
        const Animator& animator = *peer->Find<Animator>(id);
        EXPECT_TRUE(animator.GetBool("Run"));
        EXPECT_EQ(animator.GetInteger("Dance"), -3);
        EXPECT_NEAR(animator.GetReal("Speed"), 0.7f, 0.02f);
    }

    holder.Do([&] { holder.Find<Animator>(id)->SetInteger("Dance", 2); });
    Quit(holder);
    Settle();
    other.Do([&] { other.Find<Animator>(id)->SetBool("Run", false); });
    Settle();
    for (const auto& peer : peers)
        EXPECT_TRUE(!peer->Find<Animator>(id)->GetBool("Run") &&
                    peer->Find<Animator>(id)->GetInteger("Dance") == 2);
}

} // namespace
} // namespace drennholt
