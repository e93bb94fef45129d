/*
 * Offers itself as the simulated network's presenter while enabled, so the network can put up and
 * take down the panel, and passes the close button's click back to it.
 */
#include "game/ads/SimulatedAdPanel.h"

#include "engine/core/Engine.h"
#include "engine/services/PlatformServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace fairground {

engine::SimulatedAdNetwork* SimulatedAdPanel::Network() const {
  return engine().GetSystem<engine::PlatformServices>().simulatedAds();
}

void SimulatedAdPanel::OnEnable() {
  if (auto* network = Network()) network->SetPresenter(this);
  if (closeButton)
    listener_ = closeButton->onClick.AddListener([this] {
      // The click only reports to the network; the panel itself goes off in HideAdPanel.
      if (auto* network = Network()) network->UserClose();
    });
}

void SimulatedAdPanel::OnDisable() {
  if (auto* network = Network()) network->SetPresenter(nullptr);
  if (closeButton) closeButton->onClick.RemoveListener(listener_);
  // With the presenter cleared, an advert still up has to be hidden here.
  HideAdPanel();
}

void SimulatedAdPanel::ShowAdPanel(engine::AdFormat format, const std::string& unitId) {
  if (title) title->SetText("Advert: " + std::string(engine::AdFormatName(format)) + "\n" + unitId);
  if (panel) panel->SetActive(true);
}

void SimulatedAdPanel::HideAdPanel() {
  if (panel) panel->SetActive(false);
}

}  // namespace fairground
