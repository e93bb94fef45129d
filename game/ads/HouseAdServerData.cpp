/*
 * Runs the advert rotation: Awake picks the catalogue address and cache folder, Start requests the
 * catalogue, and its answer leads through OnCatalogue to LoadHouseAd. That picks an entry and gets
 * its picture from disk or network; both ways end in Prepared, which sets isLoaded, or in
 * PictureFailed. ShowHouseAd uses the prepared advert up and moves the rotation on. currentAd
 * indexes adData and is stored as a preference, so the next run carries on from there; the show
 * counts are preferences keyed by advert id.
 */
#include "game/ads/HouseAdServerData.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/net/Url.h"
#include "engine/services/PlatformServices.h"
#include "engine/storage/FileIO.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Image.h"
#include "game/ads/ShowHouseAdAnimation.h"
#include "game/ads/WebRequests.h"
#include "game/persistence/PrefKeys.h"

namespace fairground {

namespace {

void Warn(const std::string& line) { engine::Log::Warning("house ads: " + line); }

}  // namespace

// Must run before Start, which reads houseAdUrl, and before any picture is loaded or saved, since
// an empty savePath turns the cache off.
void HouseAdServerData::Awake() {
  switch (engine().GetSystem<engine::PlatformServices>().platform()) {
    case engine::PlatformKind::Android: houseAdUrl = houseAdAndroidURL; break;
    case engine::PlatformKind::IOS: houseAdUrl = houseAdIOSUrl; break;
    case engine::PlatformKind::Desktop: houseAdUrl = houseAdDesktopUrl; break;
  }
  savePath = engine().dataFolder().string();
}

void HouseAdServerData::Start() {
  currentAd = engine().prefs().GetInt(prefs::kHouseAdCounter, 0);
  if (houseAdUrl.empty()) {
    engine::Log::Info("house ads: no catalogue address on this platform");
    return;
  }
  // An error leaves the catalogue empty: no house adverts in this run.
  WebRequests::Get(
      *this, houseAdUrl, [](const std::string& error) { Warn("catalogue: " + error); },
      [this](const std::string& text) { OnCatalogue(text); });
}

void HouseAdServerData::Update() {
  // Evaluated again on each update, so the control follows isLoaded and the panel without the
  // methods that change them having to touch it.
  if (moreGamesButton) moreGamesButton->SetActive(isLoaded && !panelShown());
}

bool HouseAdServerData::panelShown() const { return panel && panel->activeSelf(); }

void HouseAdServerData::OnCatalogue(const std::string& text) {
  CatalogueRead read = ReadHouseAdCatalogue(text);
  for (const std::string& problem : read.problems) Warn(problem);
  for (AdDateFromServer& entry : read.entries) adData.push_back(std::move(entry));
  LoadHouseAd();
}

// An index out of range counts as inactive, which lets LoadHouseAd test a stored currentAd that a
// shorter catalogue has made stale. With maxAdCounter at 3, counts 0, 1 and 2 pass and 3 does not.
bool HouseAdServerData::IsActiveEntry(int index) const {
  if (index < 0 || index >= static_cast<int>(adData.size())) return false;
  const AdDateFromServer& e = adData[static_cast<std::size_t>(index)];
  if (e.value != "1") return false;
  return maxAdCounter <= 0 || engine().prefs().GetInt(e.id, 0) < maxAdCounter;
}

// Searches from the start of the list, not from currentAd, and gives the lowest active index or
// -1. Installed apps are not looked at here; LoadHouseAd does that.
int HouseAdServerData::CheckAnyAvailableAds() const {
  for (int i = 0; i < static_cast<int>(adData.size()); ++i)
    if (IsActiveEntry(i)) return i;
  return -1;
}

bool HouseAdServerData::CheckAppInstall(const std::string& bundleId) {
  return engine().GetSystem<engine::PlatformServices>().installedApps().IsInstalled(bundleId);
}

void HouseAdServerData::StoreCounter() {
  engine().prefs().SetInt(prefs::kHouseAdCounter, currentAd);
}

void HouseAdServerData::StepForward() {
  // Wraps at the end: with three entries 2 is followed by 0. The empty case is split off because
  // the remainder by zero is undefined.
  currentAd = adData.empty() ? 0 : (currentAd + 1) % static_cast<int>(adData.size());
}

void HouseAdServerData::LoadHouseAd() {
  // A stored position that is out of range or inactive is replaced by the first active entry. With
  // none at all, position 0 is stored, so -1 never reaches the preferences.
  if (!IsActiveEntry(currentAd)) {
    currentAd = CheckAnyAvailableAds();
    if (currentAd == -1) {
      currentAd = 0;
      StoreCounter();
      return;
    }
    StoreCounter();
  }
  // Set before the loop because a cached picture makes DownloadImages call Prepared at once, and
  // Prepared clears the flag; set afterwards, it would stay on.
  isLoadingAd = true;
  // One full turn at most: from position 2 of three entries the order tried is 2, 0, 1. Each step
  // tests again for an active entry, since StepForward moves on by one whatever it lands on.
  for (std::size_t tries = 0; tries < adData.size(); ++tries) {
    if (IsActiveEntry(currentAd) && !CheckAppInstall(adData[std::size_t(currentAd)].id)) {
      DownloadImages(currentAd);
      return;
    }
    StepForward();
  }
  IsAdAvailableForThisUser = false;
  StepForward();
  StoreCounter();
}

void HouseAdServerData::DownloadImages(int countId) {
  if (countId < 0 || countId >= static_cast<int>(adData.size())) return;
  const AdDateFromServer& obj = adData[static_cast<std::size_t>(countId)];
  if (LoadImageFromLocalMemory(obj)) return;
  DownloadRoutine(obj);
}

// Both picture sources end here. The flags change together, so ShowHouseAd finds an advert either
// ready or still loading.
void HouseAdServerData::Prepared(const AdDateFromServer& obj,
                                 std::shared_ptr<const engine::Picture> picture) {
  ad = Ad{obj.id, obj.name, std::move(picture), obj.value, obj.desc};
  isLoaded = true;
  isLoadingAd = false;
  if (AdImage) AdImage->picture = ad.image;
}

bool HouseAdServerData::LoadImageFromLocalMemory(const AdDateFromServer& obj) {
  if (savePath.empty()) return false;  // preferences in memory: no cache either
  std::error_code ec;
  if (!std::filesystem::is_directory(savePath, ec)) {
    Warn("the data folder " + savePath + " does not exist");
    return false;
  }
  const std::filesystem::path path = std::filesystem::path(savePath) / obj.cacheFile;
  engine::FileRead read = engine::ReadFileChecked(path);
  // No file is the normal case before an advert's first download, so it gives no warning. Every
  // false from this method sends DownloadImages on to the network.
  if (read.outcome == engine::FileRead::Outcome::Missing) return false;
  if (read.outcome == engine::FileRead::Outcome::Unreadable) {
    Warn("cannot read " + path.string());
    Warn(read.error);
    return false;
  }
  // A file that no longer decodes is not deleted here; the download that follows writes over the
  // same name.
  engine::PictureDecode decoded = engine::DecodePicture(read.contents);
  if (!decoded.picture) {
    Warn("cached picture " + path.string() + ": " + decoded.error + "; fetching it again");
    return false;
  }
  Prepared(obj, std::move(decoded.picture));
  return true;
}

void HouseAdServerData::SaveImage(const std::string& path, const std::string& imageBytes,
                                  const std::string& name) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // The write is skipped when the folder could not be made, so ec tells the two failures apart in
  // the warning below. Either way the caller still shows the picture it holds in memory.
  if (ec || !engine::WriteFileAtomic(std::filesystem::path(path) / name, imageBytes,
                                     engine::Durability::Flush)) {
    Warn("cannot cache the picture in " + path);
    Warn(ec ? ec.message() : "the write failed");
  }
}

void HouseAdServerData::DownloadRoutine(const AdDateFromServer& obj) {
  if (obj.image_url.empty()) {
    PictureFailed("advert '" + obj.id + "' has no image_url");
    return;
  }
  // Counted when the request starts, so a download that fails later is included.
  ++pictureDownloads;
  // The entry is copied: the catalogue may not outlive the answer's frame unchanged.
  WebRequests::Get(
      *this, obj.image_url,
      [this, id = obj.id](const std::string& error) { PictureFailed(id + ": " + error); },
      [this, obj](const std::string& bytes) {
        engine::PictureDecode decoded = engine::DecodePicture(bytes);
        if (!decoded.picture) {
          PictureFailed(obj.id + ": " + decoded.error);
          return;
        }
        // Saved only after decoding succeeded, so an answer that is not a picture does not get
        // into the cache.
        if (!savePath.empty()) SaveImage(savePath, bytes, obj.cacheFile);
        Prepared(obj, std::move(decoded.picture));
      });
}

void HouseAdServerData::PictureFailed(const std::string& why) {
  // Nothing is ready; the rotation moves on so that the next preparation tries another advert
  // instead of this one again.
  Warn("picture: " + why);
  // With the flag cleared, the next ShowHouseAd starts a new LoadHouseAd; no retry is started from
  // here.
  isLoadingAd = false;
  StepForward();
  StoreCounter();
}

bool HouseAdServerData::ShowHouseAd() {
  // False means that nothing was ready or loading and a load was started by this call. While a
  // load is running the result is true although nothing is shown, so true does not prove a visible
  // advert.
  if (!isLoaded) {
    if (!isLoadingAd) {
      LoadHouseAd();
      return false;
    }
    return true;
  }
  if (AdImage) AdImage->picture = ad.image;
  // Counts the show against maxAdCounter. It has to come before StepForward, while currentAd still
  // points at the advert being shown.
  if (currentAd >= 0 && currentAd < static_cast<int>(adData.size())) {
    const std::string& key = adData[static_cast<std::size_t>(currentAd)].id;
    engine().prefs().SetInt(key, engine().prefs().GetInt(key, 0) + 1);
  }
  if (panel) {
    panel->SetActive(true);
    if (panel->childCount() > 0) panel->children().front()->SetActive(true);
  }
  if (auto* anim = gameObject().GetComponent<ShowHouseAdAnimation>()) anim->OnOpenBtnClick();
  StepForward();
  StoreCounter();
  // Each prepared advert is shown once. Its data stays in ad, because ClickADBtn needs it while
  // the panel is open.
  isLoaded = false;
  return true;
}

void HouseAdServerData::HideHouseAd() {
  if (auto* anim = gameObject().GetComponent<ShowHouseAdAnimation>()) anim->OnCloseBtnClick();
}

void HouseAdServerData::ClickADBtn() {
  // Uses ad and not adData[currentAd]: ShowHouseAd has already moved currentAd on to the next
  // entry.
  if (!ad.id.empty()) {
    std::string page = kStorePage;
    page.append(engine::PercentEncode(ad.id));
    if (engine().GetSystem<engine::PlatformServices>().urls().Open(page)) storePageOpened = page;
  } else {
    Warn("no advert prepared to open");
  }
  DisableAd(0);
}

void HouseAdServerData::DisableAd(int val) {
  // With the panel already off nothing happens, not even the load that a nonzero val asks for.
  // ClickADBtn passes 0 and so closes without preparing the next advert.
  if (panel && panel->activeSelf()) {
    if (panel->childCount() > 0) panel->children().front()->SetActive(false);
    panel->SetActive(false);
    if (val != 0) LoadHouseAd();
  }
}

}  // namespace fairground
