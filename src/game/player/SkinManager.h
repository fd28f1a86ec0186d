#pragma once

#include "engine/scene/SceneObject.h"
#include "net/session/NetworkBehaviour.h"
#include "net/session/Rpc.h"

namespace drennholt {

/// The code of the skin that the profile has equipped, as it is stored.
std::string EquippedSkin();

/// Shows a character's model, without its head on the owner. Which model that is, its template has settled.
class SkinManager : public NetworkBehaviour {
public:
    void ActivateSkin(const std::string& skinCode);
    void ActivateHead() const { currentSkinHead->SetActive(true); }
    void DeactivateHead() const { currentSkinHead->SetActive(false); }
    void ActivateOwnHead() const { ActivateHead(); }
    void DeactivateOwnHead() const { DeactivateHead(); }

    Rpc<std::string> RPC_ActivateSkin{this, From::StateAuthority, To::All, &SkinManager::OnActivateSkin};

    Ref<SceneObject> currentSkinHead;
    Ref<SceneObject> currentSkinBody;
    /// Shift and 1 to 5 activate a skin.
    bool debugMode = false;

private:
    void OnSpawned() override;
    void OnFrame() override;
    void OnActivateSkin(const std::string& skinCode);
};

} // namespace drennholt
