/*
 * Stands in for a real microphone, with a tone that grows with the device's unscaled time. Open
 * notes where the recording starts, and each Read appends what has come due since.
 */
#pragma once

#include "net/voice/Microphone.h"
#include "support/Hearing.h"

namespace drennholt {

/// Records a steady tone on the current device's time.
class ToneMicrophone : public Microphone {
public:
    explicit ToneMicrophone(float hertz) : hertz(hertz) {}

    bool Open() override {
        ++timesOpened;
        recorded = SampleCount(Time().UnscaledNow());
        return isOpen = works;
    }

    void Close() override { isOpen = false; }

    void Read(Samples& samples) override {
        // Starting the tone at from joins successive reads into one unbroken wave.
        const std::size_t from = std::exchange(recorded, SampleCount(Time().UnscaledNow()));
        const Samples tone = Tone(hertz, amplitude, recorded - from, from);
        samples.insert(samples.end(), tone.begin(), tone.end());
    }

    const float hertz;
    float amplitude = 0.3f;
    bool works = true;
    bool isOpen = false;
    int timesOpened = 0;

private:
    std::size_t recorded = 0;
};

} // namespace drennholt
