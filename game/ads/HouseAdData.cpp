/*
 * Fetches an advert list at start and keeps it in adData, from which a picture can be prepared and
 * shown. DownloadImages takes an index, downloads that entry's picture and fills ad; isLoaded is
 * set only once the picture has decoded, and ShowHouseAd does nothing before that. Start does not
 * call DownloadImages, so preparing an advert is left to the caller, after the list has arrived.
 * Two preferences carry over between runs: the rotation counter and the number of shows.
 */
#include "game/ads/HouseAdData.h"

#include <charconv>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/net/Url.h"
#include "engine/services/PlatformServices.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Image.h"
#include "game/ads/ShowHouseAdAnimation.h"
#include "game/ads/WebRequests.h"
#include "game/persistence/PrefKeys.h"

namespace fairground {

namespace {

// "value_android" as a whole number; anything else reads 0 (inactive).
int WholeNumber(const std::string& text) {
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The end test refuses trailing characters: "1" gives 1, while "1.5", "1x" and a number too
  // large for int give 0.
  return ec == std::errc() && end == text.data() + text.size() ? v : 0;
}

}  // namespace

void HouseAdData::Start() {
  currentAd = engine().prefs().GetInt(prefs::kHouseAdCounter, 0);
  if (url.empty()) return;
  WebRequests::Get(
      *this, url,
      [](const std::string& error) { engine::Log::Warning("house ads: catalogue: " + error); },
      [this](const std::string& text) {
        std::optional<std::vector<AdData>> read = ReadOldHouseAdCatalogue(text);
        if (!read) {
          engine::Log::Warning("house ads: the catalogue is not a JSON array");
          return;
        }
        for (AdData& e : *read) adData.push_back(std::move(e));
        // Only exactly 1 switches the panel on here, while DownloadImages refuses only 0: an entry
        // with "2" can have its picture prepared but does not open the panel.
        if (!adData.empty() && WholeNumber(adData.front().value_android) == 1 && panel)
          panel->SetActive(true);
      });
}

std::optional<AdData> HouseAdData::GetAdData(int id) const {
  if (id < 0 || id >= static_cast<int>(adData.size())) return std::nullopt;
  return adData[static_cast<std::size_t>(id)];
}

void HouseAdData::DownloadImages(int countId) {
  // An index outside the list restarts the stored rotation at the first entry. With an empty list
  // index 0 is out of range as well, and GetAdData then returns nullopt, which ends the call
  // below.
  if (countId < 0 || countId >= static_cast<int>(adData.size())) {
    engine().prefs().SetInt(prefs::kHouseAdCounter, 0);
    countId = 0;
  }
  std::optional<AdData> entry = GetAdData(countId);
  if (!entry || WholeNumber(entry->value_android) == 0) return;
  WebRequests::Get(
      *this, entry->image_url,
      [](const std::string& error) { engine::Log::Warning("house ads: picture: " + error); },
      [this, e = *entry](const std::string& bytes) {
        engine::PictureDecode decoded = engine::DecodePicture(bytes);
        if (!decoded.picture) {
          engine::Log::Warning("house ads: picture: " + decoded.error);
          return;
        }
        // The entry was copied into the callback, so the advert is filled from what was requested
        // even if adData has changed by the time the answer comes.
        ad = MyAd{e.id_android, e.id_ios, e.name, std::move(decoded.picture),
                  e.value_ios, e.value_android, e.desc};
        isLoaded = true;
      });
}

void HouseAdData::ShowHouseAd() {
  if (!isLoaded) return;
  if (AdImage) AdImage->picture = ad.image;
  const int shown = engine().prefs().GetInt(prefs::kHouseAdTottleCount, 0);
  // The count starts at 0, so shows 0 to 10 use the animation and the panel is switched on
  // directly from the twelfth show.
  if (shown < kAnimatedShows) {
    if (auto* anim = gameObject().GetComponent<ShowHouseAdAnimation>()) anim->OnOpenBtnClick();
  } else if (panel) {
    panel->SetActive(true);
  }
  engine().prefs().SetInt(prefs::kHouseAdTottleCount, shown + 1);
}

void HouseAdData::ClickADBtn() {
  if (adData.empty()) return;
  std::string page = "market://details?id=";
  page.append(engine::PercentEncode(adData.front().id_android));
  engine().GetSystem<engine::PlatformServices>().urls().Open(page);
}

}  // namespace fairground
