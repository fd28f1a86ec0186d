#pragma once

#include "engine/scene/SceneObject.h"

namespace drennholt {

/// The store's two tabs: one says how gold is earned, the other exchanges it for silver.
class StoreTabs : public Component {
public:
    void ShowGold() { Show(true); }
    void ShowSilver() { Show(false); }
    bool IsGoldShown() const { return goldPanel && goldPanel->IsActiveSelf(); }

    Ref<SceneObject> goldPanel;
    Ref<SceneObject> silverPanel;

private:
    void Show(bool gold) {
        if (goldPanel)
            goldPanel->SetActive(gold);
        if (silverPanel)
            silverPanel->SetActive(!gold);
    }
};

} // namespace drennholt
