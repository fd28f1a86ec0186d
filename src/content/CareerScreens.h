#pragma once

namespace drennholt {

class SceneObject;
class Button;
class DopamineManager;

/// Confetti and coins over everything, with their sounds: the one celebration of the current scene, which
/// every screen there that pays a reward calls. The menu and the run hold one each. While it shows, the
/// menu's rewards page neither opens nor closes.
DopamineManager& WireRewardFeedback();

/// The contract board, which the button opens. `screen` is the menu's.
void WireContractBoard(SceneObject& screen, Button& open);
/// The employee's company ID card, in `parent`.
void WireIdBadge(SceneObject& parent);
/// The level-up and promotion pop-ups, each over all of the menu, and the XP toast over them, for what the
/// board and the pop-ups pay.
void WireCareerPopups();
/// The in-run contract list with its button, and the XP toast, over the run's HUD.
void WireRunCareer(SceneObject& hudScreen);
/// The +N toast of each rise in company XP, at the top right of `screen`.
void AddCxpToast(SceneObject& screen);

} // namespace drennholt
