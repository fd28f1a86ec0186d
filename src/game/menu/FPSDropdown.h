#pragma once

#include "engine/ui/Dropdown.h"

#include <vector>

namespace drennholt {

/// The settings panel's frame rate. It stores 30 on the first start.
class FPSDropdown : public Component {
public:
    Ref<Dropdown> fpsDropdown;
    std::vector<int> fpsOptions{30, 60};

    void OnFPSSelected(int index);

private:
    void OnStart() override;
    static void InitializeFPSSetting();
    void InitializeFPSDropdown();
};

} // namespace drennholt
