/*
 * Turns catalogue text into entry structs, in two forms. ReadHouseAdCatalogue parses without
 * exceptions, reads the members as text, and passes each entry through HouseAdCacheFileName and
 * IsStorePackageId before keeping it, with a problem line for each entry it drops.
 * ReadOldHouseAdCatalogue shares the parsing and the text conversion but applies neither check.
 * Nothing here keeps state between calls.
 */
#include "game/ads/HouseAdCatalogue.h"

#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace fairground {

namespace {

// A string comes back without its quotes and other types as their JSON text, so 1 and "1" both
// read "1"; null reads as empty, the same as an absent member does in Member.
std::string AsText(const nlohmann::json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return "";
  return v.dump();
}

std::string Member(const nlohmann::json& entry, const char* key) {
  auto it = entry.find(key);
  return it == entry.end() ? std::string() : AsText(*it);
}

// For log lines: the start of a name, control characters shown as '?'.
std::string Shown(std::string_view s) {
  std::string out;
  for (unsigned char c : s.substr(0, 60)) out.push_back(c < 0x20 || c == 0x7f ? '?' : char(c));
  if (s.size() > 60) out.append("...");
  return out;
}

}  // namespace

std::optional<std::string> HouseAdCacheFileName(std::string_view name) {
  if (name.empty() || name.size() > 255 || name.front() == '.') return std::nullopt;
  if (name.find("..") != std::string_view::npos) return std::nullopt;
  // The bytes are taken as unsigned: with a signed char, UTF-8 bytes from 0x80 up would be
  // negative and count as below 0x20.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f || c == '/' || c == '\\') return std::nullopt;
  std::uint64_t hash = 14695981039346656037ull;
  // The hash covers the original bytes, not the cleaned ones: "a b" and "a_b" both show as a_b in
  // the file name and differ in the hash alone.
  for (unsigned char c : name) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  std::string out = "house-ad-";
  for (unsigned char c : name.substr(0, 40)) {
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                      (c >= '0' && c <= '9') || c == '-' || c == '_';
    out.push_back(keep ? static_cast<char>(c) : '_');
  }
  // A dash, 16 hex digits and the terminator take 18 of the 20 bytes.
  char hex[20];
  std::snprintf(hex, sizeof hex, "-%016llx", static_cast<unsigned long long>(hash));
  return out.append(hex);
}

// While atStart is set, the current part still needs its first letter. "com.a1" ends with two
// parts and passes; "game" has one part, "com." ends with atStart set, and "a..b" meets its second
// dot with it set, so these three fail.
bool IsStorePackageId(std::string_view id) {
  if (id.empty() || id.size() > 255) return false;
  int parts = 0;
  bool atStart = true;
  for (char c : id) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool digit = c >= '0' && c <= '9';
    if (c == '.') {
      if (atStart) return false;
      atStart = true;
    } else if (atStart) {
      if (!letter) return false;
      atStart = false;
      ++parts;
    } else if (!letter && !digit && c != '_') {
      return false;
    }
  }
  return !atStart && parts >= 2;
}

CatalogueRead ReadHouseAdCatalogue(std::string_view text) {
  CatalogueRead out;
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    out.problems.push_back("the catalogue is not valid JSON");
    return out;
  }
  if (!doc.is_array()) {
    out.problems.push_back("the catalogue is not a JSON array");
    return out;
  }
  for (std::size_t i = 0; i < doc.size(); ++i) {
    const nlohmann::json& e = doc[i];
    const std::string where = "catalogue entry " + std::to_string(i);
    if (!e.is_object()) {
      out.problems.push_back(where + " is not an object, skipped");
      continue;
    }
    AdDateFromServer ad{Member(e, "id"), Member(e, "name"), Member(e, "image_url"),
                        Member(e, "value"), Member(e, "desc"), {}};
    // The name is tested before the id, so an entry that fails both gives one problem line, about
    // its name.
    std::optional<std::string> file = HouseAdCacheFileName(ad.name);
    if (!file) {
      out.problems.push_back(where + ": name '" + Shown(ad.name) +
                             "' cannot name a cache file, skipped");
      continue;
    }
    if (!IsStorePackageId(ad.id)) {
      out.problems.push_back(where + ": id '" + Shown(ad.id) + "' is not a package id, skipped");
      continue;
    }
    ad.cacheFile = std::move(*file);
    out.entries.push_back(std::move(ad));
  }
  return out;
}

std::optional<std::vector<AdData>> ReadOldHouseAdCatalogue(std::string_view text) {
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_array()) return std::nullopt;
  std::vector<AdData> out;
  for (const nlohmann::json& e : doc) {
    if (!e.is_object()) continue;
    out.push_back({Member(e, "id_android"), Member(e, "id_ios"), Member(e, "name"),
                   Member(e, "image_url"), Member(e, "value_ios"), Member(e, "value_android"),
                   Member(e, "desc")});
  }
  return out;
}

}  // namespace fairground
