#pragma once

#include "engine/ui/Dropdown.h"

namespace drennholt {

/// The settings panel's picture quality. Nothing is stored until the player chooses.
class QualityDropdown : public Component {
public:
    Ref<Dropdown> qualityDropdown;

    void OnQualitySelected(int index);

private:
    void OnStart() override;
    static void InitializeQualitySettings();
    void InitializeQualitySettingsDropdown();
};

/// Switches on objects that only the high quality can afford.
class SceneObjectsOptimizer : public Component {
public:
    std::vector<Ref<SceneObject>> optimizeObjects;

private:
    void OnStart() override { CheckAndActivateObjects(); }
    void CheckAndActivateObjects() const;
};

} // namespace drennholt
