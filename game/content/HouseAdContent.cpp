/*
 * Creates the "House Ads" object, fills its catalogue component from game.json, points it at the
 * advert panel and connects three buttons to its methods. The HUD must be built first, since the
 * panel, window, image and buttons are looked up by name.
 */
#include "game/content/HouseAdContent.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ads/HouseAdServerData.h"
#include "game/ads/ShowHouseAdAnimation.h"
#include "game/content/ContentValues.h"
#include "game/content/FillContentFields.h"
#include "game/content/GameAssets.h"

namespace fairground {

void BuildHouseAdContent(engine::Engine& engine, const GameAssets& assets, NamedObjects& named) {
  auto& obj = engine.CreateObject("House Ads");
  auto& ads = obj.AddComponent<HouseAdServerData>();
  // Without a "houseAds" key this passes null, which FillContentFields takes as nothing to set.
  FillContentFields(ads, assets.game.value("houseAds", nlohmann::json()), "game.json houseAds");
  auto& anim = obj.AddComponent<ShowHouseAdAnimation>();

  engine::GameObject& panel = NamedObject(named, "House Ad Panel");
  ads.panel = &panel;
  anim.adPanel = &NamedObject(named, "House Ad Window");
  engine::GameObject& image = NamedObject(named, "House Ad Image");
  ads.AdImage = image.GetComponent<engine::Image>();
  ads.moreGamesButton = &NamedObject(named, "More Games Button");

  // The handlers capture this Ref by value and test it at each click, so a click after the
  // component is gone does nothing.
  engine::Ref<HouseAdServerData> ref(&ads);
  auto bind = [&](const char* button, void (HouseAdServerData::*op)()) {
    NamedObject(named, button).GetComponent<engine::Button>()->onClick.AddListener([ref, op] {
      if (ref) (ref.get()->*op)();
    });
  };
  bind("More Games Button", &HouseAdServerData::ShowInHouseAd);
  bind("House Ad Image", &HouseAdServerData::ClickADBtn);
  bind("House Ad Close", &HouseAdServerData::HideHouseAd);
  named["House Ads"] = &obj;
}

}  // namespace fairground
