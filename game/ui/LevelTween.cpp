/*
 * Plays the level-complete screen as a chain of delayed tweens in three stages. Start sets the
 * wheel turning and animates the title; the end of the title's first scaling starts LevelComplete,
 * and the end of the back panel's slide starts StarsAnim. Within a stage the tweens are created
 * together and spaced by their delays alone.
 */
#include "game/ui/LevelTween.h"

#include "engine/tween/Tween.h"
#include "game/ui/UiTweens.h"

namespace fairground {

namespace {
using engine::Ease;
}

void LevelTween::Start() {
  if (colorWheel) {
    // Rotating (0, 0, 1) by the wheel's rotation gives its own axis, so a tilted wheel still spins
    // in its plane.
    const engine::Vec3 forward = colorWheel->transform().rotation() * engine::Vec3{0, 0, 1};
    engine::Tween::RotateAround(*colorWheel, forward, -360, 10).SetLoops(-1);
  }
  engine::Ref<LevelTween> self(this);
  // This tween ends at 0.5 + 2 = 2.5 s, so the panel stage begins while the title is still
  // shrinking (1.7 to 3.7 s). The callback tests self because the component may be gone by then.
  ui::ScaleTo(levelSucess.get(), 1.5f, 2, 0.5f, Ease::OutElastic).OnComplete([self] {
    if (self) self->LevelComplete();
  });
  ui::MoveAnchoredTo(levelSucess.get(), kTitlePosition, 0.7f, 2, Ease::InOutCubic);
  ui::ScaleTo(levelSucess.get(), 1, 2, 1.7f, Ease::InOutCubic);
}

void LevelTween::LevelComplete() {
  engine::Ref<LevelTween> self(this);
  ui::MoveAnchoredTo(backPanel.get(), kPanelPosition, 0.7f, 0.5f, Ease::OutCirc).OnComplete([self] {
    if (self) self->StarsAnim();
  });
  ui::ScaleTo(homeButton.get(), 1, 2, 0.8f, Ease::OutElastic);
  ui::ScaleTo(replayButton.get(), 1, 2, 0.9f, Ease::OutElastic);
  ui::FadeTo(score.get(), 1, 0.5f, 1);
  ui::FadeTo(coins.get(), 1, 0.5f, 1.1f);
  ui::FadeTo(gems.get(), 1, 0.5f, 1.2f);
}

void LevelTween::StarsAnim() {
  ui::ScaleTo(star1.get(), 1, 2, 0, Ease::OutElastic);
  ui::ScaleTo(star2.get(), 1, 2, 0.1f, Ease::OutElastic);
  ui::ScaleTo(star3.get(), 1, 2, 0.2f, Ease::OutElastic);
}

bool LevelTween::CallOperation(std::string_view name, bool probeOnly) {
  static const engine::NamedOperation<LevelTween> ops[] = {
      {"LevelComplete", &LevelTween::LevelComplete}, {"StarsAnim", &LevelTween::StarsAnim}};
  return engine::DispatchOperation(this, name, ops, probeOnly);
}

}  // namespace fairground
