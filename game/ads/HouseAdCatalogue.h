// Reading the cross-promotion catalogue, which comes from a server and is trusted for nothing:
// every member is read as text whatever its JSON type, and an entry is kept only when its name
// can name a cache file inside the data folder and its id looks like a store package id (the id
// is also a preference key, so it must not be able to name one of the game's own keys).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fairground {

// One catalogue entry of HouseAdServerData.
struct AdDateFromServer {
  std::string id, name, image_url, value, desc;
  std::string cacheFile;  // the picture cache's file name in the data folder
};

// The cache file name for an advert's "name": "house-ad-" + the name's letters, digits, '-' and
// '_' (others as '_', at most 40) + "-" + a 64-bit FNV-1a hash of the whole name in hex, so it
// is the same on every run and two names never share a file. Nullopt for a name that must not
// be used: empty, over 255 bytes, with '/', '\\', "..", a leading '.', or control characters.
std::optional<std::string> HouseAdCacheFileName(std::string_view name);

// Store package ids: two or more dot-separated parts of letters, digits and '_', each starting
// with a letter, at most 255 bytes.
bool IsStorePackageId(std::string_view id);

struct CatalogueRead {
  std::vector<AdDateFromServer> entries;  // in file order
  std::vector<std::string> problems;      // one line per skipped entry or a broken catalogue
};

// Never throws: invalid JSON or a shape other than an array of objects yields no entries.
CatalogueRead ReadHouseAdCatalogue(std::string_view text);

// One catalogue entry of the older HouseAdData (per-platform ids and switches, no cache).
struct AdData {
  std::string id_android, id_ios, name, image_url, value_ios, value_android, desc;
};

// The older catalogue, every member read as text; elements that are not objects are skipped.
// Nullopt when the text is not a JSON array.
std::optional<std::vector<AdData>> ReadOldHouseAdCatalogue(std::string_view text);

}  // namespace fairground
