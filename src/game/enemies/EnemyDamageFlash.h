#pragma once

#include "engine/render/Material.h"
#include "net/session/NetworkBehaviour.h"

#include <functional>

namespace drennholt {

/// Tints an enemy red for a moment when it is hurt. It works on this enemy's own material instances,
/// gathered once, and touches them only while a flash runs; afterwards each has its colours back.
class EnemyDamageFlash : public NetworkBehaviour {
public:
    /// Flash strength over normalised time: 1 at 0, eased down to 0 at 1.
    static float EaseOut(float time);

    /// On the state authority every peer flashes; elsewhere only this one.
    void Flash();
    bool IsFlashing() const { return running; }

    bool ShouldFlashRed = true;
    /// Where the renderers are gathered from; its own object when none.
    Ref<SceneObject> meshRoot;
    /// None means a straight line from 1 to 0.
    std::function<float(float)> curve = &EaseOut;
    /// Normalised time gained per second: 2.5 makes a flash of 0.4 s.
    float speed = 2.5f;

    Rpc<> Rpc_Flash{this, From::StateAuthority, To::All, &EnemyDamageFlash::StartFlash};

private:
    /// One material instance and how it is tinted.
    struct Tinted {
        std::weak_ptr<Material> material;
        bool useOverlay = false;
        bool useEmission = false;
        bool useBase = false;
        Color emission = kBlack;
        Color base = kWhite;
    };

    void OnCreate() override;
    void OnFrame() override;

    void Prepare();
    void StartFlash();
    void Apply(float strength);
    void Restore();

    std::vector<Tinted> materials;
    bool prepared = false;
    bool running = false;
    float time = 0;
};

} // namespace drennholt
