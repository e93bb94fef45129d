/*
 * Turns a key press or a button click into the same kind of answer; neither function keeps state,
 * so acting on the answer is up to the caller.
 */
#include "app/desktop/QuitDialog.h"

#include <imgui.h>

namespace fairground::desktop {

QuitDialogAnswer QuitDialogKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
      return QuitDialogAnswer::Quit;
    case SDLK_ESCAPE:
      return QuitDialogAnswer::KeepPlaying;
    default:
      return QuitDialogAnswer::None;
  }
}

QuitDialogAnswer DrawQuitDialog(bool saving) {
  QuitDialogAnswer answer = QuitDialogAnswer::None;
  const ImGuiIO& io = ImGui::GetIO();
  ImGui::GetForegroundDrawList()->AddRectFilled({0, 0}, io.DisplaySize, IM_COL32(0, 0, 0, 110));
  // The 0.5 pivot puts the window's centre, not its corner, on the display's centre: (640, 360) on
  // a 1280 by 720 display, whatever size the auto-resize gives it.
  ImGui::SetNextWindowPos({io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.5f}, ImGuiCond_Always,
                          {0.5f, 0.5f});
  ImGui::Begin("Leave the park?", nullptr,
               ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_AlwaysAutoResize |
                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove);
  ImGui::TextUnformatted(saving ? "Your park is saved as you play."
                                : "Progress is not being saved this session.");
  ImGui::Spacing();
  if (ImGui::Button("Quit", {110, 0})) answer = QuitDialogAnswer::Quit;
  ImGui::SameLine();
  if (ImGui::Button("Keep playing", {110, 0})) answer = QuitDialogAnswer::KeepPlaying;
  // ImGui wants End after every Begin, whatever Begin returned, so its result is not looked at.
  ImGui::End();
  return answer;
}

}  // namespace fairground::desktop
