// The park's quit menu: a quit button that opens a yes/no panel sliding up from below; Yes
// shrinks the panel and goes back to the main menu, No slides it away and brings the quit button
// back. The buttons of the "Game" scene call the operations by name (Escape on desktop too).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace fairground {

class TweenGame : public engine::Component {
 public:
  using Obj = engine::Ref<engine::GameObject>;
  // Where the panel rests while closed, and its size when open.
  static constexpr engine::Vec2 kClosedPosition{0, -615};
  static constexpr engine::Vec3 kOpenScale{2, 2, 1};

  Obj yesOrNoPanel, yesBtn, noBtn, quitBtn, gameText;

  void Awake() override;
  void Start() override;

  // Buttons.
  void QuitButton();
  void YesButton();
  void NoButton();
  // Completion step.
  void LoadMainMenu();

  // Open from the quit button until No or Yes has been pressed.
  bool isOpen() const { return open_; }
  // Yes was pressed: the park is on its way back to the main menu.
  bool isLeaving() const { return leaving_; }

  bool CallOperation(std::string_view name, bool probeOnly) override;

 private:
  bool open_ = false;
  bool leaving_ = false;
};

}  // namespace fairground
