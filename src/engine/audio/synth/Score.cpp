/*
 * Works out when a layer's notes fall and how each one varies. The constructor reads the tune, the
 * repeats and the variation into fields, and Perform turns these into a fresh list of notes each
 * time it is called. A layer without a tune keeps the one default note, so repeats and variation
 * treat both cases alike.
 */
#include "engine/audio/synth/Score.h"

#include "engine/audio/synth/Fields.h"
#include "engine/core/Text.h"

#include <optional>
#include <sstream>

namespace drennholt {

namespace {

constexpr Limits kIntervalLimits{0.005f, 120};
constexpr Limits kCountLimits{1, 1000};
constexpr Limits kSpreadLimits{0, 24};
constexpr Limits kFadeLimits{-40, 6};
constexpr int kOctave = 12;

float SemitonesToRatio(float semitones) {
    return std::exp2(semitones / kOctave);
}

/// "C4", "F#3" or "Bb5", in semitones above A4. "x" is the layer as it is written.
std::optional<int> ParseNoteName(std::string_view name) {
    // A key's place in this string is its distance from C in semitones, with dots for the black
    // keys.
    constexpr std::string_view kKeys = "C.D.EF.G.A.B";
    constexpr int kA4 = 4 * kOctave + kKeys.find('A');
    if (name == "x")
        return 0;
    if (name.size() < 2 || name.front() < 'A' || name.front() > 'G')
        return std::nullopt;

    const int accidental = name[1] == '#' ? 1 : name[1] == 'b' ? -1 : 0;
    const std::string_view octave = name.substr(accidental == 0 ? 1 : 2);
    if (octave.size() != 1 || octave[0] < '0' || octave[0] > '9')
        return std::nullopt;
    // "F#3" gives 36 + 5 + 1 - 57 = -15, and "A4" gives 0.
    return (octave[0] - '0') * kOctave + static_cast<int>(kKeys.find(name.front())) + accidental - kA4;
}

} // namespace

Score::Score(const DataNode& layer)
    : timed(layer.Find("at") || layer.Find("notes") || layer.Find("repeat")),
      start(ReadNumber(layer, "at", kTimeLimits, 0)) {
    if (const DataNode* text = layer.Find("notes"))
        ReadTune(*text, ReadNumber(layer["beat"], kIntervalLimits));
    // Must follow the tune, whose length ReadRepeat takes as the interval if there is no "every".
    if (const DataNode* node = layer.Find("repeat"))
        ReadRepeat(*node);
    if (const DataNode* node = layer.Find("vary"))
        ReadVariation(*node);
}

void Score::ReadTune(const DataNode& text, float beat) {
    notes.clear();
    float time = 0;
    std::istringstream words(text.As<std::string>());
    for (std::string word; words >> word;) {
        if (word == "|")
            continue;
        const std::vector<std::string> parts = Split(word, ':');
        // A length that is no number becomes 0, which the check below turns down.
        const float length =
            beat * static_cast<float>(parts.size() == 1 ? 1 : ParseReal(parts[1]).value_or(0));
        if (parts.size() > 2 || length < kLengthLimits.min || length > kLengthLimits.max)
            text.Fail("\"" + word + "\" needs a number of beats after its colon");
        // Names joined by "+" start together, and "-" adds no note but still takes its time. At a
        // beat of 0.5, "C4:2 - E4+G4" puts C4 at 0, the other two at 1.5, and leaves an interval
        // of 2.
        for (const std::string& name : Split(parts[0], '+')) {
            if (const auto semitones = ParseNoteName(name))
                notes.push_back({time, length, SemitonesToRatio(static_cast<float>(*semitones))});
            else if (name != "-")
                text.Fail("\"" + name + "\" is no note");
        }
        time += length;
    }
    interval = time;
}

void Score::ReadRepeat(const DataNode& node) {
    node.AllowOnly({"every", "count", "chance", "fade"});
    // A tune follows on from itself unless it is told otherwise.
    if (interval == 0 || node.Find("every"))
        interval = ReadNumber(node["every"], kIntervalLimits);
    // Left out, the count is 0, and Perform fits in as many repeats as there is room for.
    count = RoundToInt(ReadNumber(node, "count", kCountLimits, 0));
    chance = ReadNumber(node, "chance", kFractionLimits, 1);
    fade = ReadNumber(node, "fade", kFadeLimits, 0);
}

void Score::ReadVariation(const DataNode& node) {
    node.AllowOnly({"at", "pitch", "gain"});
    timeSpread = ReadNumber(node, "at", kTimeLimits, 0);
    semitoneSpread = ReadNumber(node, "pitch", kSpreadLimits, 0);
    decibelSpread = ReadNumber(node, "gain", kSpreadLimits, 0);
}

std::vector<Score::Note> Score::Perform(float seconds, Random& random) const {
    // Rounding must not let in a repeat at the very end, which in a loop would double the first.
    const float room = seconds - start - kLengthLimits.min;
    // With 10 seconds, no start and an interval of 2, room is 9.999 and there are 5 repeats, the
    // last at 8. A start beyond the end gives none. The interval is above 0 here, because a count
    // of 0 comes only from ReadRepeat.
    const int repeats = count > 0 ? count : static_cast<int>(std::ceil(room / interval));
    const auto stray = [&random](float spread) { return random.Range(-spread, spread); };

    std::vector<Note> played;
    for (int repeat = 0; repeat < repeats; ++repeat) {
        // One draw decides for the whole repeat, tune and all. A skipped repeat still counts
        // towards the time and fade of later ones.
        if (!random.Chance(chance))
            continue;
        const auto earlier = static_cast<float>(repeat);
        for (Note note : notes) {
            // Straying may not move a note before the beginning. Each note strays by itself, so
            // chords spread and the list need not be in order of time.
            note.start = std::max(note.start + start + earlier * interval + stray(timeSpread), 0.0f);
            note.transpose *= SemitonesToRatio(stray(semitoneSpread));
            note.decibels = earlier * fade + stray(decibelSpread);
            played.push_back(note);
        }
    }
    return played;
}

} // namespace drennholt
