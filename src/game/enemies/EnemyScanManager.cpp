/*
 * Moves the computer between its main screen, the list of enemies and a detail page by switching
 * panels on and off. OnCreate wires the buttons and starts with the list and the pages hidden;
 * each handler then hides the panel it leaves and shows the next. Opening a page also reports the
 * view to the contracts and the analytics.
 */
#include "game/enemies/EnemyScanManager.h"

#include "game/career/contracts/CompanyContractsManager.h"
#include "game/profile/FirebasePlayerAnalytics.h"
#include "platform/preferences/Preferences.h"

namespace drennholt {

void EnemyScanManager::OnCreate() {
    // Each handler keeps a reference to its entry and reads panel and code at the press, so the
    // entries must stay in place while the buttons can fire.
    for (Entry& entry : entries)
        if (entry.button)
            entry.button->clicked.Connect(
                this, [this, &entry] { ShowEnemyDescription(entry.panel.Get(), entry.code); });
    if (backButton)
        backButton->clicked.Connect(this, &EnemyScanManager::HandleBackButton);
    if (backButton2)
        backButton2->clicked.Connect(this, &EnemyScanManager::BackButtonDescription);
    UnlockButtons();
    enemyNamesPanel->SetActive(false);
    enemyDetailPanel->SetActive(false);
    HideDescriptions();
}

void EnemyScanManager::UnlockButtons() {
    for (const Entry& entry : entries)
        if (Prefs().Has(entry.code))
            entry.button->Object().SetActive(true);
}

void EnemyScanManager::OpenEnemyPanel() {
    // Repeated at each opening, so a kind met since the last one has its button.
    UnlockButtons();
    enemyNamesPanel->SetActive(true);
    mainComputerPanel->SetActive(false);
}

void EnemyScanManager::OpenEnemyDetailPanel() {
    enemyNamesPanel->SetActive(false);
    enemyDetailPanel->SetActive(true);
}

void EnemyScanManager::ShowEnemyDescription(SceneObject* panel, const std::string& code) {
    // Clears the page shown before, so that two descriptions never overlap.
    HideDescriptions();
    if (panel)
        panel->SetActive(true);
    // Every press is a view of its own.
    if (CompanyContractsManager* contracts = CompanyContractsManager::instance())
        contracts->RecordEnemyIntelUnlockedOrViewed(code);
    FirebasePlayerAnalytics::TrackEnemyIntel(code, "viewed");
    OpenEnemyDetailPanel();
}

void EnemyScanManager::HandleBackButton() {
    // Does nothing unless the list is showing, so a stray press cannot bring up the main screen
    // over an open page.
    if (!enemyNamesPanel->IsActiveSelf())
        return;
    enemyNamesPanel->SetActive(false);
    mainComputerPanel->SetActive(true);
}

void EnemyScanManager::BackButtonDescription() {
    if (!enemyDetailPanel->IsActiveSelf())
        return;
    enemyDetailPanel->SetActive(false);
    enemyNamesPanel->SetActive(true);
    HideDescriptions();
}

void EnemyScanManager::HideDescriptions() {
    for (const Entry& entry : entries)
        if (entry.panel)
            entry.panel->SetActive(false);
}

} // namespace drennholt
