/*
 * Switches the menu between its play buttons and its options by scaling the widgets, with a parent
 * object for each group turned on and off around the tweens. The group to be shown is activated
 * before its widgets grow, and the other is deactivated only from the completion of the last
 * tween. Play and Quit hang their action on the back panel's tween in the same way, because it is
 * the last to finish.
 */
#include "game/ui/TweenMainMenu.h"

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "game/content/GameScenes.h"
#include "game/ui/MainMenuManager.h"
#include "game/ui/UiTweens.h"

namespace fairground {

namespace {

using engine::Ease;
constexpr Ease kIn = Ease::InQuart;
constexpr Ease kOut = Ease::OutCirc;

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

void TweenMainMenu::Awake() {
  SetActive(playObjects, true);
  SetActive(optionsObjects, false);
  for (const Obj& o :
       {PlayButton, OptionsButton, QuitButton, volumeSlider, vibrToggle, backButton, BackPanel})
    ui::SetScale(o.get(), 0);
  // The delays overlap the pops: the panel grows from 0.3 to 1.2 s, Play from 0.6 to 1.3 s, and
  // the last button, Quit, ends at 1.5 s.
  ui::ScaleTo(BackPanel.get(), 1, 0.9f, 0.3f, kOut);
  ui::ScaleTo(PlayButton.get(), 1, 0.7f, 0.6f, kOut);
  ui::ScaleTo(OptionsButton.get(), 1, 0.7f, 0.7f, kOut);
  ui::ScaleTo(QuitButton.get(), 1, 0.7f, 0.8f, kOut);
}

void TweenMainMenu::ShrinkAll(void (TweenMainMenu::*then)()) {
  ui::ScaleTo(PlayButton.get(), 0, 0.6f, 0, kIn);
  ui::ScaleTo(OptionsButton.get(), 0, 0.6f, 0.1f, kIn);
  ui::ScaleTo(QuitButton.get(), 0, 0.6f, 0.2f, kIn);
  engine::Ref<TweenMainMenu> self(this);
  auto last = ui::ScaleTo(BackPanel.get(), 0, 0.6f, 0.3f, kIn);
  if (then)
    last.OnComplete([self, then] {
      // The reference is tested first, since the menu may have been destroyed while the tween ran.
      if (self) ((*self).*then)();
    });
}

void TweenMainMenu::Play() { ShrinkAll(&TweenMainMenu::LoadGame); }

void TweenMainMenu::MainMenu() {
  // No follow-up step is passed: the scene load is requested in this same call and does not wait
  // for the shrink.
  ShrinkAll(nullptr);
  engine().LoadScene(kMainMenuScene);
}

void TweenMainMenu::Options() {
  showingOptions_ = true;
  // The options' parent must be active before the tweens start, or the growing widgets would not
  // be seen.
  SetActive(optionsObjects, true);
  ui::ScaleTo(PlayButton.get(), 0, 0.6f, 0, kIn);
  ui::ScaleTo(OptionsButton.get(), 0, 0.6f, 0.1f, kIn);
  ui::ScaleTo(QuitButton.get(), 0, 0.6f, 0.2f, kIn);
  ui::ScaleTo(volumeSlider.get(), 1, 0.6f, 0.5f, kOut);
  ui::ScaleTo(vibrToggle.get(), 1, 0.6f, 0.6f, kOut);
  engine::Ref<TweenMainMenu> self(this);
  // This tween ends last, at 0.7 + 0.6 = 1.3 s. The play buttons have shrunk by 0.8 s, so their
  // parent goes off with nothing visible on it.
  ui::ScaleTo(backButton.get(), 1, 0.6f, 0.7f, kOut).OnComplete([self] {
    if (self) self->playOptionsTrue();
  });
}

void TweenMainMenu::Back() {
  showingOptions_ = false;
  SetActive(playObjects, true);
  ui::ScaleTo(volumeSlider.get(), 0, 0.6f, 0.1f, kIn);
  ui::ScaleTo(vibrToggle.get(), 0, 0.6f, 0.2f, kIn);
  ui::ScaleTo(backButton.get(), 0, 0.6f, 0.3f, kIn);
  ui::ScaleTo(PlayButton.get(), 1, 0.7f, 0.6f, kOut);
  ui::ScaleTo(OptionsButton.get(), 1, 0.7f, 0.7f, kOut);
  engine::Ref<TweenMainMenu> self(this);
  // Quit is back at 0.8 + 0.7 = 1.5 s, while the options widgets are gone by 0.9 s, so their
  // parent can be switched off here.
  ui::ScaleTo(QuitButton.get(), 1, 0.7f, 0.8f, kOut).OnComplete([self] {
    if (self) self->OptionsActivateFalse();
  });
}

void TweenMainMenu::Quit() {
  // No ease named: the tweens' default (linear).
  ui::ScaleTo(QuitButton.get(), 0, 0.3f);
  ui::ScaleTo(OptionsButton.get(), 0, 0.3f, 0.1f);
  ui::ScaleTo(PlayButton.get(), 0, 0.3f, 0.2f);
  engine::Ref<TweenMainMenu> self(this);
  // Ends at 0.6 s, after the three buttons at 0.3, 0.4 and 0.5 s.
  ui::ScaleTo(BackPanel.get(), 0, 0.3f, 0.3f).OnComplete([self] {
    if (self) self->QuitGame();
  });
}

void TweenMainMenu::LoadGame() {
  // The loading screen fills its bar and loads the park; without one the park loads at once.
  if (auto* loading = engine().FindObjectOfType<MainMenuManager>(true)) {
    loading->LoadScene();
    return;
  }
  engine().LoadScene(kGameScene);
}

void TweenMainMenu::QuitGame() {
  // A repeated call, from the tween or by name, does not ask for a second quit.
  if (!engine().quitRequested()) engine().Quit();
}

void TweenMainMenu::playOptionsTrue() { SetActive(playObjects, false); }

void TweenMainMenu::OptionsActivateFalse() { SetActive(optionsObjects, false); }

bool TweenMainMenu::CallOperation(std::string_view name, bool probeOnly) {
  static const engine::NamedOperation<TweenMainMenu> ops[] = {
      {"Play", &TweenMainMenu::Play},
      {"Options", &TweenMainMenu::Options},
      {"Back", &TweenMainMenu::Back},
      {"Quit", &TweenMainMenu::Quit},
      {"MainMenu", &TweenMainMenu::MainMenu},
      {"LoadGame", &TweenMainMenu::LoadGame},
      {"QuitGame", &TweenMainMenu::QuitGame},
      {"playOptionsTrue", &TweenMainMenu::playOptionsTrue},
      {"OptionsActivateFalse", &TweenMainMenu::OptionsActivateFalse}};
  return engine::DispatchOperation(this, name, ops, probeOnly);
}

}  // namespace fairground
