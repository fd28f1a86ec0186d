#pragma once

#include "content/ui/Theme.h"
#include "engine/ui/AnchoredRect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include <string>

// What a screen is made of, apart from its controls. Each function adds a child of that name to `parent`.
// A `term` is translated and follows the language; leave it empty for a label that the game fills.
//
//     SceneObject& screen = AddScreen("Pause", kMenuLayer);
//     const Panel panel = AddPanel(AddBackdrop(screen, "Backdrop"), "Panel", "Paused", {480, 0});
//     AddText(panel.body, "Note", "PauseNote");
//     AddButton(panel.body, "Resume", "Resume", ButtonKind::Primary).clicked.Connect(&pause, &Pause::Resume);

namespace drennholt::theme {

/// A new root object with a screen canvas.
SceneObject& AddScreen(std::string name, int sortOrder);
/// Dims and blocks all behind it, and frees the mouse. It has a `CanvasGroup`.
SceneObject& AddBackdrop(SceneObject& parent, std::string name);

struct Panel {
    SceneObject& root;
    /// A row, with room on the right of the title for a caption or a close button.
    SceneObject& header;
    Label& title;
    /// A column.
    SceneObject& body;
};

Panel AddPanel(SceneObject& parent, std::string name, std::string titleTerm, const Placement& placement);
/// In the middle of its parent. A height of 0 fits the body.
Panel AddPanel(SceneObject& parent, std::string name, std::string titleTerm, Vec2 size);
/// A raised row: one entry of a list.
SceneObject& AddCard(SceneObject& parent, std::string name, const Placement& placement = {});

SceneObject& AddRow(SceneObject& parent, std::string name, const Placement& placement = {},
                    float spacing = kGap);
SceneObject& AddColumn(SceneObject& parent, std::string name, const Placement& placement = {},
                       float spacing = kGap);
/// A row that begins with the term; what is added to it goes to the right.
SceneObject& AddSetting(SceneObject& parent, std::string name, std::string term);
/// Takes up what a row or column has left.
void AddSpacer(SceneObject& parent);
/// A hairline across a column.
void AddRule(SceneObject& parent);

Label& AddText(SceneObject& parent, std::string name, std::string term, const Lettering& lettering = kBody,
               const Placement& placement = {});
Image& AddImage(SceneObject& parent, std::string name, Color color, Sprite sprite = {},
                const Placement& placement = {});
/// Square, and in the middle of its parent unless that is a row or column.
Image& AddIcon(SceneObject& parent, std::string name, Sprite sprite, float size, Color color = kPaper);

} // namespace drennholt::theme
