/*
 * Writes a snapshot of the HouseAdServerData singleton into the dump under one key, reading its
 * public fields and checking the disk for each entry's cache file.
 */
#include "game/ads/HouseAdStateDump.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Engine.h"
#include "game/ads/HouseAdServerData.h"

namespace fairground {

// Without an instance the "houseAd" key is left out altogether, so a reader must allow for its
// absence.
void HouseAdStateDump::WriteState(engine::Engine&, nlohmann::json& dump) const {
  HouseAdServerData* ads = HouseAdServerData::Instance();
  if (!ads) return;
  nlohmann::json cacheFiles = nlohmann::json::array();
  if (!ads->savePath.empty()) {
    for (const AdDateFromServer& e : ads->adData) {
      std::error_code ec;
      // The overload with an error code does not throw; a path that cannot be examined counts as
      // absent.
      if (std::filesystem::is_regular_file(std::filesystem::path(ads->savePath) / e.cacheFile, ec))
        cacheFiles.push_back(e.cacheFile);
    }
  }
  dump["houseAd"] = {{"catalogue", ads->adData.size()},
                     {"currentAd", ads->currentAd},
                     {"isLoaded", ads->isLoaded},
                     {"isLoadingAd", ads->isLoadingAd},
                     {"ad", ads->ad.id},
                     {"panel", ads->panelShown()},
                     {"pictureDownloads", ads->pictureDownloads},
                     {"storePageOpened", ads->storePageOpened},
                     {"cacheFiles", std::move(cacheFiles)}};
}

}  // namespace fairground
