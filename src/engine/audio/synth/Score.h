#pragma once

#include "engine/core/DataNode.h"
#include "engine/core/Random.h"

#include <vector>

namespace drennholt {

/// When a layer sounds, and at what pitch: once, again and again, or as a tune.
class Score {
public:
    struct Note {
        /// Seconds.
        float start = 0;
        /// Seconds; 0 outside a tune.
        float length = 0;
        float transpose = 1;
        float decibels = 0;
    };

    explicit Score(const DataNode& layer);

    /// The layer sounds once, from the very start.
    bool IsPlain() const { return !timed; }

    /// What is played this time. Repeats with no count go on for `seconds`.
    std::vector<Note> Perform(float seconds, Random& random) const;

private:
    void ReadTune(const DataNode& text, float beat);
    void ReadRepeat(const DataNode& node);
    void ReadVariation(const DataNode& node);

    bool timed;
    float start;
    std::vector<Note> notes{Note{}};

    float interval = 0;
    /// 0 for as many as fit.
    int count = 1;
    float chance = 1;
    /// Decibels gained by each repeat.
    float fade = 0;

    // The most that a note strays either way.
    float timeSpread = 0;
    float semitoneSpread = 0;
    float decibelSpread = 0;
};

} // namespace drennholt
