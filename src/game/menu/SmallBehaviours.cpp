/*
 * Holds the menu's small independent behaviours: two fades, a timed switch-off, a looping sprite
 * animation and clickable text links. They share no state with each other, but the hint popup
 * keeps a stored flag so that it stays hidden once it has been shown.
 */
#include "engine/scene/Tween.h"
#include "game/menu/FadeInOneSec.h"
#include "game/menu/ImageAnimator.h"
#include "game/menu/LinkHandler.h"
#include "game/menu/LobbyHintPopUp.h"
#include "game/menu/PageFade.h"
#include "game/profile/PlayerPrefsSaveScheduler.h"
#include "platform/preferences/Preferences.h"
#include "platform/system/OperatingSystem.h"

namespace drennholt {

void FadeInOneSec::OnCreate() {
    group = Object().Get<CanvasGroup>();
    if (group)
        group->alpha = 1;
}

void FadeInOneSec::FadeOut() {
    if (!group)
        return;
    // Input is given up at the call and not when the delayed fade runs, so the fading group takes
    // no clicks in the meantime.
    group->interactable = false;
    group->catchesPointers = false;
    FadeGroup(group, 0, fadeDuration).Delayed(delay);
}

void LobbyHintPopUp::OnEnable() {
    if (Prefs().GetInt(kShownPrefKey) != 0) {
        Object().SetActive(false);
        return;
    }
    if (!canvasGroup)
        return;
    canvasGroup->alpha = 0;
    // The flag is written only when the fade in completes. The lambda holds its own reference to
    // the group and does not need this component.
    FadeGroup(canvasGroup, 1, kFadeDuration).OnComplete([group = canvasGroup] {
        Prefs().SetInt(kShownPrefKey, 1);
        PlayerPrefsSaveScheduler::RequestSave();
        FadeGroup(group, 0, kFadeDuration).Delayed(kDisplayDuration).Unscaled();
    });
}

Routine DeactivateInSeconds::Deactivate() {
    co_await Seconds(kTimeToDeactivate);
    DeactivateAfterSeconds();
}

void ImageAnimator::OnFrame() {
    if (sprites.empty())
        return;
    timer += Time().Delta();
    // At a frame rate of 10 the sprite changes once 0.1 seconds have gathered, and by at most one
    // sprite a frame.
    if (timer < 1 / frameRate)
        return;
    timer = 0;
    currentFrame = (currentFrame + 1) % sprites.size();
    if (targetImage)
        targetImage->sprite = sprites[currentFrame];
}

void LinkHandler::OnPointerClick(Vec2 screenPoint) const {
    if (!textMeshPro)
        return;
    const std::optional<std::string> link = textMeshPro->LinkAt(screenPoint);
    LogInfo("Link under the click: {}", link ? *link : "-1");
    if (link)
        Service<OperatingSystem>().OpenAddress(*link);
}

} // namespace drennholt
