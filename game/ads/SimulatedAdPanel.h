// The full-screen panel the simulated ad network shows an advert on, with its close control.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/services/SimulatedAdNetwork.h"

namespace engine {
class Text;
class Button;
}  // namespace engine

namespace fairground {

class SimulatedAdPanel : public engine::Component, public engine::AdPresenter {
 public:
  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::Text> title;
  engine::Ref<engine::Button> closeButton;

  void OnEnable() override;
  void OnDisable() override;

  void ShowAdPanel(engine::AdFormat format, const std::string& unitId) override;
  void HideAdPanel() override;

 private:
  engine::SimulatedAdNetwork* Network() const;
  int listener_ = 0;
};

}  // namespace fairground
