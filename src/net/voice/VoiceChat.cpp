/*
 * Joins the runner's player and voice events to one playback object per remote player, and the
 * microphone to the runner. In a shared room, each late frame first sends what was captured, then
 * works out which channels are heard and passes them to the speakers with each player's place. The
 * resulting `listening` also filters packets that arrive before the next such frame.
 */
#include "net/voice/VoiceChat.h"

#include "net/session/NetworkRunner.h"
#include "net/voice/VoicePlayback.h"
#include "net/voice/VoiceTrigger.h"

namespace drennholt {

namespace {

std::string NameOf(PlayerId player) {
    return fmt::format("Speaker-{}", player);
}

// Gives the union over all open triggers, so a channel stays open until the last of its triggers
// closes.
template <class Trigger>
VoiceChannels OpenChannels() {
    VoiceChannels channels;
    for (const Trigger* trigger : World().FindAll<Trigger>())
        if (trigger->IsOpen())
            channels.Add(trigger->channel);
    return channels;
}

} // namespace

std::string VoiceChat::LocalPlayerName() const {
    return runner && runner->IsInRoom() ? NameOf(runner->LocalPlayer()) : "";
}

void VoiceChat::Track(VoicePlayer& player) {
    // Keeps a player from being listed twice, and clears out trackers that have since been
    // destroyed.
    StopTracking(player);
    tracked.emplace_back(player);
}

void VoiceChat::StopTracking(const VoicePlayer& player) {
    std::erase_if(tracked, [&](const Ref<VoicePlayer>& other) { return !other || other == &player; });
}

bool VoiceChat::IsSpeaking(PlayerId player) const {
    if (!IsLive() || !IsInSharedRoom())
        return false;
    if (player == runner->LocalPlayer())
        return transmitter && transmitter->IsSpeaking();
    const auto speaker = speakers.find(player);
    return speaker != speakers.end() && speaker->second->IsSpeaking();
}

void VoiceChat::OnCreate() {
    runner = Object().GetInParents<NetworkRunner>();
    if (!runner) {
        LogError("{} is not below a NetworkRunner.", Describe());
        return;
    }
    runner->playerJoined.Connect(this, &VoiceChat::AddSpeaker);
    runner->playerLeft.Connect(this, &VoiceChat::RemoveSpeaker);
    runner->voiceReceived.Connect(this, &VoiceChat::OnVoice);
    // Covers the players the runner already lists. One who is also announced by `playerJoined` is
    // not added twice, because `AddSpeaker` skips those it has.
    for (const PlayerId player : runner->Players())
        AddSpeaker(player);
}

void VoiceChat::OnLateFrame() {
    if (!IsInSharedRoom()) {
        transmitter.reset();
        return;
    }
    Transmit();
    Listen();
}

void VoiceChat::OnPause(bool paused) {
    // Done at once instead of leaving it to the next late frame.
    if (paused)
        transmitter.reset();
}

bool VoiceChat::IsInSharedRoom() const {
    return runner && runner->IsInRoom() && !runner->IsSinglePlayer();
}

void VoiceChat::AddSpeaker(PlayerId player) {
    // The local player gets no speaker, so they never hear themselves and `OnVoice` ignores
    // packets under their id.
    if (player == runner->LocalPlayer() || speakers.contains(player))
        return;
    SceneObject& object = Object().AddChild(NameOf(player));
    object.SetTag(std::string(kPlaybackTag));
    speakers[player] = object.Add<VoicePlayback>(object.Add<AudioSource>(playback));
}

void VoiceChat::RemoveSpeaker(PlayerId player) {
    // A player without a speaker gives an empty handle and nothing happens. Otherwise the entry
    // has left the map before its object is destroyed.
    if (const auto speaker = speakers.extract(player))
        speaker.mapped()->Object().Destroy();
}

void VoiceChat::OnVoice(PlayerId player, ByteView bytes) {
    const auto speaker = speakers.find(player);
    if (speaker == speakers.end())
        return;
    // A malformed packet costs only itself: it is logged and the speaker carries on.
    try {
        VoicePacket packet = VoicePacket::Parse(bytes);
        // One shared channel is enough. A packet on `Proximity` and `Walkie` has bits 5, and with
        // only `Walkie` heard, 5 & 4 leaves 4, so it is kept.
        if (!(packet.channels & listening).IsEmpty())
            speaker->second->Add(std::move(packet));
    } catch (const ProtocolError& error) {
        LogDebug("VoiceChat: player {} sent {}.", player, error.what());
    }
}

void VoiceChat::Transmit() {
    auto* microphone = Device::Current().Find<Microphone>();
    const bool mayRecord = microphone && microphonePermitted && !muted && !Device::Current().IsPaused();
    // Being unable to record gives the same empty set as having no open trigger, so one check
    // below ends both.
    const VoiceChannels channels = mayRecord ? OpenChannels<VoiceBroadcastTrigger>() : VoiceChannels{};
    if (channels.IsEmpty()) {
        transmitter.reset();
        return;
    }
    // Kept from frame to frame while any channel stays open, and started afresh at the current
    // tick after a break.
    if (!transmitter)
        transmitter.emplace(*microphone, ToVoiceTick(Time().UnscaledNow()));
    for (const VoicePacket& packet : transmitter->Capture(channels))
        runner->SendVoice(packet.ToBytes());
}

void VoiceChat::Listen() {
    listening = deafened ? VoiceChannels{} : OpenChannels<VoiceReceiptTrigger>();
    // Called even when nothing is heard, so that each speaker learns of the empty set.
    for (const auto& [player, speaker] : speakers)
        speaker->Play(listening, PlaceOf(player));
}

// A tracker belongs to the player with state authority over its network object. Failing that, the
// player object is used, and without either the voice has no place.
std::optional<Vec3> VoiceChat::PlaceOf(PlayerId player) const {
    for (const Ref<VoicePlayer>& tracker : tracked)
        if (tracker && tracker->NetObject() && tracker->NetObject()->StateAuthority() == player)
            return tracker->Position();
    if (const Ref<NetworkObject> object = runner->PlayerObject(player))
        return object->Object().Position();
    return std::nullopt;
}

} // namespace drennholt
