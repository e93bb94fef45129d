// Cross-promotion house adverts: the catalogue is fetched at start, the next active advert in
// rotation whose app is not installed is prepared (its picture read from the cache in the data
// folder, or downloaded and cached), and shown on the house-advert panel; tapping it opens the
// app's store page. Driven by the scene's controls only ("More games", the advert, its close).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"
#include "engine/render/Picture.h"
#include "game/ads/HouseAdCatalogue.h"
#include "game/core/ContentFields.h"

namespace engine {
class Image;
}

namespace fairground {

// The advert prepared for showing.
struct Ad {
  std::string id, name;
  std::shared_ptr<const engine::Picture> image;
  std::string value, desc;
};

class HouseAdServerData : public engine::Singleton<HouseAdServerData> {
 public:
  // The store page's address; the advert's id goes percent-encoded after it.
  static constexpr const char* kStorePage = "https://play.google.com/store/apps/details?id=";

  std::vector<AdDateFromServer> adData;
  Ad ad;
  std::string houseAdUrl;
  std::string houseAdAndroidURL, houseAdIOSUrl, houseAdDesktopUrl;
  int currentAd = 0;
  bool isLoaded = false;
  bool isLoadingAd = false;
  engine::Ref<engine::Image> AdImage;
  engine::Ref<engine::GameObject> panel;
  // The HUD's "More games" control, shown only while an advert is ready and the panel is off.
  engine::Ref<engine::GameObject> moreGamesButton;
  bool IsAdAvailableForThisUser = true;
  // A show counter at this value or above makes the rotation pass over that advert; 0: no cap.
  int maxAdCounter = 0;
  std::string savePath;
  // Pictures fetched from the network in this run (the cache makes later runs fetch none).
  int pictureDownloads = 0;
  // The last store page ClickADBtn asked the URL opener for, and whether it took it.
  std::string storePageOpened;

  static ContentFieldList<HouseAdServerData> ContentFields() {
    static constexpr ContentField<HouseAdServerData> kFields[] = {
        {"houseAdAndroidURL", &HouseAdServerData::houseAdAndroidURL},
        {"houseAdIOSUrl", &HouseAdServerData::houseAdIOSUrl},
        {"houseAdDesktopUrl", &HouseAdServerData::houseAdDesktopUrl},
        {"maxAdCounter", &HouseAdServerData::maxAdCounter}};
    return kFields;
  }

  void Awake() override;
  void Start() override;
  void Update() override;

  bool ShowHouseAd();
  void ShowInHouseAd() { ShowHouseAd(); }
  void HideHouseAd();
  void ClickADBtn();
  void DisableAd(int val);
  void LoadHouseAd();
  bool CheckAppInstall(const std::string& bundleId);
  int CheckAnyAvailableAds() const;
  void DownloadImages(int countId);
  bool LoadImageFromLocalMemory(const AdDateFromServer& obj);
  void SaveImage(const std::string& path, const std::string& imageBytes, const std::string& name);

  // Whether the panel is switched on now.
  bool panelShown() const;

 private:
  bool IsActiveEntry(int index) const;
  void StoreCounter();
  void StepForward();
  void Prepared(const AdDateFromServer& obj, std::shared_ptr<const engine::Picture> picture);
  void OnCatalogue(const std::string& text);
  void DownloadRoutine(const AdDateFromServer& obj);
  void PictureFailed(const std::string& why);
};

}  // namespace fairground
