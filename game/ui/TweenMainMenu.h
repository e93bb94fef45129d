// The main menu's buttons: the back panel with Play, Options and Quit pops in one after another
// when the menu opens; Options swaps them for the volume slider, the vibration toggle and Back;
// Play shrinks everything and hands over to the loading screen; Quit shrinks everything and
// closes the app. The buttons of the "Main Menu" scene call the operations by name.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace fairground {

class TweenMainMenu : public engine::Component {
 public:
  using Obj = engine::Ref<engine::GameObject>;

  Obj PlayButton, OptionsButton, QuitButton, volumeSlider, vibrToggle, backButton, BackPanel;
  Obj playObjects, optionsObjects;

  void Awake() override;

  // Buttons.
  void Play();
  void Options();
  void Back();
  void Quit();
  void MainMenu();
  // Completion steps.
  void LoadGame();
  void QuitGame();
  void playOptionsTrue();       // the options are in: the play buttons' branch goes off
  void OptionsActivateFalse();  // the play buttons are back: the options' branch goes off

  // Options was pressed last (rather than Back): the options are in or on their way.
  bool showingOptions() const { return showingOptions_; }

  bool CallOperation(std::string_view name, bool probeOnly) override;

 private:
  bool showingOptions_ = false;
  // The shrink Play and MainMenu share; `then` runs when the back panel is gone.
  void ShrinkAll(void (TweenMainMenu::*then)());
};

}  // namespace fairground
