// The older house-advert component: one fixed catalogue address, per-platform ids and switches,
// no picture cache. Kept beside HouseAdServerData for scenes that still use it; the Game scene
// uses the newer one.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Picture.h"
#include "game/ads/HouseAdCatalogue.h"

namespace engine {
class Image;
}

namespace fairground {

// The advert HouseAdData prepared.
struct MyAd {
  std::string id_android, id_ios, name;
  std::shared_ptr<const engine::Picture> image;
  std::string value_ios, value_android, desc;
};

class HouseAdData : public engine::Component {
 public:
  // Adverts shown after this many switch the panel on without the open animation.
  static constexpr int kAnimatedShows = 11;

  std::vector<AdData> adData;
  MyAd ad;
  std::string url;
  int currentAd = 0;
  bool isLoaded = false;
  engine::Ref<engine::Image> AdImage;
  engine::Ref<engine::GameObject> panel;

  void Start() override;

  void ShowHouseAd();
  void ClickADBtn();
  std::optional<AdData> GetAdData(int id) const;
  void DownloadImages(int countId);
};

}  // namespace fairground
