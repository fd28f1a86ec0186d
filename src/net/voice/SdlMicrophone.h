#pragma once

#include "net/voice/Microphone.h"

#include <cstdint>

namespace drennholt {

/// The system's default microphone. It touches no hardware until it is opened.
class SdlMicrophone final : public Microphone {
public:
    SdlMicrophone() = default;
    SdlMicrophone(const SdlMicrophone&) = delete;
    ~SdlMicrophone() override { Close(); }

    bool Open() override;
    void Close() override;
    void Read(Samples& samples) override;

private:
    /// 0 while closed.
    std::uint32_t device = 0;
};

} // namespace drennholt
