/*
 * Turns the mixer's list of sounds into OpenAL channels, one for each of the loudest. Each call of
 * `Follow` matches sounds to channels by id, so a sound keeps its channel while it stays among the
 * loudest, and a channel left without one is moved aside to play out or fade. OpenAL calls act on
 * the thread's current context, so that is set before the reverb and the channels are touched.
 */
#include "engine/audio/OpenAlOutput.h"

#include "engine/audio/openal/Channel.h"
#include "engine/scene/Device.h"

#include <map>
#include <utility>

namespace drennholt {

namespace {

// Channels in `ending` come on top of this, so a few more sources may exist for a moment.
constexpr std::size_t kMostChannels = 48;
/// -66 dB.
constexpr float kFaintestGain = 0.0005f;

struct Audible {
    const Sound* sound;
    Mixer::Arrival arrival;
};

std::vector<Audible> LoudestOf(const Mixer& mixer) {
    std::vector<Audible> audible;
    for (const Sound& sound : mixer.Sounds())
        if (const Mixer::Arrival arrival = mixer.Hear(sound); arrival.gain > kFaintestGain)
            audible.push_back({&sound, arrival});
    if (audible.size() > kMostChannels) {
        // Stable, so that of equally loud sounds the older stays. With 50 audible, the last 2 in
        // this order are dropped.
        std::ranges::stable_sort(audible, std::greater(),
                                 [](const Audible& one) { return one.arrival.gain; });
        audible.resize(kMostChannels);
    }
    return audible;
}

} // namespace

struct OpenAlOutput::Desk {
    using Channels = std::map<std::uint64_t, std::unique_ptr<Channel>>;

    Desk(std::unique_ptr<AlContext> opened, std::launch rendering)
        : context(std::move(opened)), clips(*context, rendering) {}
    // The members delete their OpenAL objects after this body has run, and need this context to be
    // current by then.
    ~Desk() { context->Use(); }

    void FollowSounds(const Mixer& mixer) {
        Channels unheard = std::exchange(channels, {});
        for (const auto& [sound, arrival] : LoudestOf(mixer)) {
            // For a sound without a channel this extracts an empty node, which inserts nothing,
            // and the next line adds a null entry.
            channels.insert(unheard.extract(sound->id));
            auto& channel = channels[sound->id];
            if (!channel)
                channel = std::make_unique<Channel>(*sound, clips, reverb);
            channel->Follow(*sound, arrival);
        }
        // These are no longer looked up by id: a sound that becomes audible again gets a new
        // channel while its old one fades.
        for (auto& [id, channel] : unheard)
            ending.push_back(std::move(channel));
        std::erase_if(ending, [](const auto& channel) { return !channel->PlayOut(Time().UnscaledDelta()); });
    }

    // Members are destroyed from the last to the first, so channels go before the clips and reverb
    // they refer to, and the context goes last.
    std::unique_ptr<AlContext> context;
    ClipBuffers clips;
    Reverb reverb;
    /// By the id of the sound that each follows.
    Channels channels;
    std::vector<std::unique_ptr<Channel>> ending;
};

OpenAlOutput::OpenAlOutput(std::unique_ptr<Desk> desk) : desk(std::move(desk)) {}

OpenAlOutput::~OpenAlOutput() = default;

std::shared_ptr<OpenAlOutput> OpenAlOutput::OpenSoundCard() {
    auto context = AlContext::OpenSoundCard();
    if (!context) {
        LogWarning("No sound device could be opened, so the game will be silent.");
        return nullptr;
    }
    return std::shared_ptr<OpenAlOutput>(
        new OpenAlOutput(std::make_unique<Desk>(std::move(context), std::launch::async)));
}

std::shared_ptr<OpenAlOutput> OpenAlOutput::OpenLoopback() {
    auto context = AlContext::OpenLoopback();
    if (!context)
        throw std::runtime_error("OpenAL has no loopback device.");
    // A deferred clip is rendered on the calling thread when a channel first asks for it.
    return std::shared_ptr<OpenAlOutput>(
        new OpenAlOutput(std::make_unique<Desk>(std::move(context), std::launch::deferred)));
}

void OpenAlOutput::Follow(const Mixer& mixer) {
    desk->context->Use();
    // So that the card never mixes half of a frame's changes.
    alDeferUpdatesSOFT();
    desk->reverb.Follow(mixer.acoustics);
    desk->FollowSounds(mixer);
    alProcessUpdatesSOFT();
    if (const ALenum error = alGetError(); error != AL_NO_ERROR)
        LogError("OpenAL: {}", alGetString(error));
}

// Samples come interleaved, left first: half a second is 24,000 pairs, or 48,000 floats. What is
// heard is as the last `Follow` left it.
void OpenAlOutput::Record(double seconds, StereoSamples& recording) {
    const std::size_t count = SampleCount(seconds);
    Samples pairs(2 * count);
    alcRenderSamplesSOFT(desk->context->device, pairs.data(), static_cast<ALCsizei>(count));
    for (std::size_t index = 0; index < count; ++index) {
        recording.left.push_back(pairs[2 * index]);
        recording.right.push_back(pairs[2 * index + 1]);
    }
}

} // namespace drennholt
