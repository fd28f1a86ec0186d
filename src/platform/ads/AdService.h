#pragma once

#include "engine/core/Signal.h"
#include "platform/ads/AdSettings.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace drennholt {

class Ad;

/// Stands where an advertising network would: it starts, reports loads, and has nothing to show. Each request
/// is answered at the start of the next frame. A device's service.
class AdService : public Referable {
public:
    AdService();
    virtual ~AdService() = default;

    /// Warns of each setting that has the wrong form, without showing it.
    void ValidateIntegration(const AdSettings& settings) const;

    void Start(std::string appKey, std::string userId);

    /// Whether the game is to stand still while an ad shows.
    bool pausesGame = true;

    Signal<> started;
    Signal<const std::string&> startFailed;

protected:
    /// None for success.
    using Error = std::optional<std::string>;

private:
    friend class Ad;

    virtual Error TryStart(const std::string& /*appKey*/, const std::string& /*userId*/) { return {}; }
    virtual Error TryLoad(const std::string& /*unitId*/) { return {}; }

    void Answer();

    std::vector<std::function<void()>> requests;
};

} // namespace drennholt
