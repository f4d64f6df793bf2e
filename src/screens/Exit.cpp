/*
 * Start wires Yes and No, and the open and close handlers flip the same two panels in opposite
 * directions, each skipping a panel that is not set.
 */
#include "screens/Exit.h"

#include "gamebase/FXSound.h"
#include "platform/services/Application.h"
#include "platform/ui/Graphic.h"

namespace pg {

void Exit::Start() {
    if (btn_Yes) btn_Yes->AddListener([] { Application::Quit(); });
    if (btn_No) btn_No->AddListener([this] { OnClick_No(); });
}

void Exit::OnClick_Open() {
    FXSound::PlayClick();
    if (panel_Main) panel_Main->SetActive(false);
    if (panel_Exit) panel_Exit->SetActive(true);
}

void Exit::OnClick_Yes() {
    Application::Quit();
}

void Exit::OnClick_No() {
    FXSound::PlayClick();
    if (panel_Exit) panel_Exit->SetActive(false);
    if (panel_Main) panel_Main->SetActive(true);
}

}  // namespace pg
