/*
 * The two toggles keep their own flag, the voice chat's setting and the icon in step.
 * StartEchoEffect sends voices and footsteps to either the echoing or the normal mixer groups. At
 * the start a routine waits for the session runner, then hides the voice controls in single player
 * or applies the normal groups otherwise.
 */
#include "game/player/voice/MultiplayerAudioController.h"

#include "game/player/FirstPersonController.h"
#include "net/session/NetworkRunner.h"
#include "net/voice/VoiceChat.h"

namespace drennholt {

namespace {

constexpr float kRunnerTimeout = 15;

VoiceChat* RequireVoiceChat() {
    auto* voiceChat = World().Find<VoiceChat>();
    if (!voiceChat)
        LogError("MultiplayerAudioController: There is no voice chat in the scene.");
    return voiceChat;
}

} // namespace

void MultiplayerAudioController::ToggleMute() {
    VoiceChat* voiceChat = RequireVoiceChat();
    // Leaving before the flag flips keeps the icon true to the last setting that was applied.
    if (!voiceChat)
        return;
    // Assignment runs from right to left: the flag flips first, and the voice chat then receives
    // the new value.
    voiceChat->muted = playerMuted = !playerMuted;
    microphoneImage->sprite = playerMuted ? microphoneMute : microphoneUnMute;
    muteSound->PlayOneShot(muteClip);
    LogInfo("Player voice {}", playerMuted ? "muted" : "unmuted");
}

void MultiplayerAudioController::ToggleMuteOthers() {
    VoiceChat* voiceChat = RequireVoiceChat();
    if (!voiceChat)
        return;
    voiceChat->deafened = othersMuted = !othersMuted;
    headsetImage->sprite = othersMuted ? headsetMute : headSetUnMute;
    muteSound->PlayOneShot(muteClip);
    LogInfo("Others' voice {}", othersMuted ? "muted" : "unmuted");
}

// Changes the sources that exist at the time of the call; a voice or player that appears later is
// not touched by it.
void MultiplayerAudioController::StartEchoEffect(bool activate) const {
    for (const SceneObject* voice : World().FindAllTagged(VoiceChat::kPlaybackTag))
        if (auto* source = voice->Get<AudioSource>())
            source->group = activate ? playerVoiceMixerGroup : normalPlayerVoiceMixerGroup;
    for (const FirstPersonController* player : World().FindAll<FirstPersonController>())
        player->footsteps.source->group = activate ? echoFootstep : normalFootstep;
    if (!activate)
        LogDebug("Echo effect deactivated.");
}

Routine MultiplayerAudioController::AwaitSession() {
    // Unscaled time, so that a paused or slowed game does not stretch the 15 s.
    const double deadline = Time().UnscaledNow() + kRunnerTimeout;
    co_await Until([deadline] { return NetworkRunner::instance() || Time().UnscaledNow() >= deadline; });
    // Asked again because the wait also ends at the deadline, with no runner.
    if (!NetworkRunner::instance())
        LogWarning("MultiplayerAudioController: Timed out waiting for the session runner.");
    else if (NetworkRunner::instance()->IsSinglePlayer())
        voiceControls->SetActive(false);
    else
        StartEchoEffect(false);
}

} // namespace drennholt
