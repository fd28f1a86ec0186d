#pragma once

#include "engine/core/Signal.h"

#include <string>

namespace drennholt {

/// One ad unit of the device's `AdService`. Destroying it forgets a load that is under way.
class Ad : public Referable {
public:
    explicit Ad(std::string unitId) : unitId(std::move(unitId)) {}

    void Load();
    bool IsReady() const { return ready; }

    Signal<> loaded;
    Signal<const std::string&> loadFailed;

private:
    void FinishLoad();

    std::string unitId;
    bool ready = false;
};

} // namespace drennholt
