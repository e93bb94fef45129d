/*
 * Runs the quit menu by starting staggered half-second tweens from each button's handler. The two
 * flags change at the press, so isOpen and isLeaving tell what was chosen, not whether the motion
 * is over. Only Yes waits for a tween: its completion loads the main menu scene.
 */
#include "game/ui/TweenGame.h"

#include "engine/core/Engine.h"
#include "game/content/GameScenes.h"
#include "game/ui/UiTweens.h"

namespace fairground {

namespace {
using engine::Ease;
constexpr Ease kIn = Ease::InQuart;
constexpr Ease kOut = Ease::OutCirc;
}  // namespace

void TweenGame::Awake() {
  for (const Obj& o : {yesOrNoPanel, yesBtn, noBtn, quitBtn, gameText}) ui::SetScale(o.get(), 0);
}

void TweenGame::Start() {
  ui::ScaleTo(quitBtn.get(), 1, 0.5f, 0, kOut);
  ui::ScaleTo(gameText.get(), 1, 0.5f, 0, kOut);
}

void TweenGame::QuitButton() {
  open_ = true;
  ui::ScaleTo(quitBtn.get(), 0, 0.5f, 0, kOut);
  ui::MoveAnchoredTo(yesOrNoPanel.get(), {0, 0}, 0.5f, 0, kOut);
  ui::ScaleTo(yesOrNoPanel.get(), kOpenScale, 0.5f, 0, kOut);
  // The buttons trail the panel, which is in place at 0.5 s: Yes grows from 0.3 to 0.8 s, No from
  // 0.4 to 0.9 s.
  ui::ScaleTo(yesBtn.get(), 1.5f, 0.5f, 0.3f, kOut);
  ui::ScaleTo(noBtn.get(), 1.5f, 0.5f, 0.4f, kOut);
}

void TweenGame::YesButton() {
  open_ = false;
  leaving_ = true;
  ui::ScaleTo(gameText.get(), 0, 0.5f, 0, kOut);
  ui::ScaleTo(yesBtn.get(), 0, 0.5f, 0, kOut);
  ui::ScaleTo(noBtn.get(), 0, 0.5f, 0.1f, kOut);
  // The component may be gone before the tween ends, so the callback holds a reference it can
  // test, not a bare this.
  engine::Ref<TweenGame> self(this);
  auto last = ui::ScaleTo(yesOrNoPanel.get(), 0, 0.5f, 0.1f, kIn);
  // ScaleTo makes no tween for a null panel, so there is no completion to wait for and the scene
  // is loaded directly.
  if (!yesOrNoPanel) {
    LoadMainMenu();
    return;
  }
  last.OnComplete([self] {
    if (self) self->LoadMainMenu();
  });
}

void TweenGame::NoButton() {
  open_ = false;
  ui::ScaleTo(yesBtn.get(), 0, 0.5f, 0.1f, kOut);
  ui::ScaleTo(noBtn.get(), 0, 0.5f, 0, kOut);
  ui::MoveAnchoredTo(yesOrNoPanel.get(), kClosedPosition, 0.5f, 0.1f, kIn);
  ui::ScaleTo(yesOrNoPanel.get(), 0, 0.5f, 0.1f, kIn);
  // The panel's tweens end at 0.1 + 0.5 = 0.6 s; the quit button starts at 0.7 s, once the panel
  // is gone.
  ui::ScaleTo(quitBtn.get(), 1, 0.5f, 0.7f, kOut);
}

void TweenGame::LoadMainMenu() { engine().LoadScene(kMainMenuScene); }

bool TweenGame::CallOperation(std::string_view name, bool probeOnly) {
  static const engine::NamedOperation<TweenGame> ops[] = {
      {"QuitButton", &TweenGame::QuitButton},
      {"YesButton", &TweenGame::YesButton},
      {"NoButton", &TweenGame::NoButton},
      {"LoadMainMenu", &TweenGame::LoadMainMenu}};
  return engine::DispatchOperation(this, name, ops, probeOnly);
}

}  // namespace fairground
