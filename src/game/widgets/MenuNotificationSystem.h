#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/scene/Singleton.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Label.h"

#include <string>
#include <string_view>

namespace drennholt {

/// The main menu's toast: one line that pops in, stays for 4 s and pops out. Callers test `Instance()` first,
/// since only the menu has one.
class MenuNotificationSystem : public Component, public Singleton<MenuNotificationSystem> {
public:
    static constexpr float kShownSeconds = 4;
    static constexpr float kPopSeconds = 0.5f;

    static MenuNotificationSystem* Instance() { return instance(); }

    /// A new message replaces the one shown, and starts the pop-in and the 4 s over.
    void PopUpMenu(std::string_view message);
    void TutorialFirst() { PopUpMenu(Translate("TutorialFirst")); }
    void ConnectionFailed() { PopUpMenu(Translate("connectionfailed")); }
    void ImplementedSoon() { PopUpMenu(Translate("ImplementedSoon")); }
    void PlayCashSound() const;
    void HideNotification();

    /// Its scale is animated.
    Ref<SceneObject> notificationPanel;
    Ref<Label> notificationText;
    Ref<AudioSource> cashSound;

private:
    void OnCreate() override;
    void OnDestroy() override;

    static std::string Translate(std::string_view term);

    Tween scaleAnimation;
    Tween hideTimer;
};

} // namespace drennholt
