/*
 * Renders sound recipes to 16-bit mono WAV files and prints their levels. The file's bytes are
 * built from the inside out: numbers become little-endian strings, chunks put a name and a length
 * before their content, and the whole string is then written at once. An empty list of names
 * stands for every recipe found among the assets.
 */
#include "playtest/Sounds.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Assets.h"
#include "engine/core/Math.h"

#include <fmt/core.h>

namespace drennholt {

namespace {

// The argument's type decides how many bytes come out, so callers pick the type that the field
// needs: 0x1234 as a 16-bit value gives 34 12.
template <class Integer>
std::string LittleEndian(Integer value) {
    std::string bytes;
    for (std::size_t index = 0; index < sizeof value; ++index)
        bytes += static_cast<char>(value >> (8 * index));
    return bytes;
}

std::string Chunk(const char* name, const std::string& content) {
    return name + LittleEndian(static_cast<std::uint32_t>(content.size())) + content;
}

std::string ToWav(const Samples& samples) {
    using Sample = std::int16_t;
    constexpr std::uint16_t kUncompressed = 1;
    constexpr std::uint16_t kChannels = 1;
    constexpr std::uint16_t kBytes = sizeof(Sample);

    // The last field names its type because 8 * kBytes is an int, which would take four bytes
    // instead of two.
    const std::string format = LittleEndian(kUncompressed) + LittleEndian(kChannels) +
                               LittleEndian(kSampleRate) + LittleEndian(kSampleRate * kBytes) +
                               LittleEndian(kBytes) + LittleEndian<std::uint16_t>(8 * kBytes);
    std::string data;
    // Full scale 1.0 becomes 32767, and -0.5 becomes -16383, as the cast drops the fraction.
    for (const float sample : samples)
        data += LittleEndian(static_cast<Sample>(sample * std::numeric_limits<Sample>::max()));
    return Chunk("RIFF", "WAVE" + Chunk("fmt ", format) + Chunk("data", data));
}

} // namespace

void WriteSounds(const Path& folder, std::vector<std::string> names) {
    if (names.empty())
        names = ListAssets("sounds", ".yaml");
    std::filesystem::create_directories(folder);
    for (const std::string& name : names) {
        int take = 0;
        for (const AudioClipPtr& clip : AudioClip::LoadTakes(name)) {
            const Samples samples = clip->Render();
            const std::string file = fmt::format("{}-{}.wav", name, ++take);
            WriteFileAtomically(folder / file, ToWav(samples));
            fmt::print("{:<32} {:6.2f} s, loudness {:5.1f} dB, peak {:5.1f} dB\n", file, clip->Length(),
                       Loudness(samples), GainToDecibels(Peak(samples)));
        }
    }
}

} // namespace drennholt
