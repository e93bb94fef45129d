#include "app/headless/SimStateHash.h"

#include <cstdint>
#include <cstdio>

namespace fairground::sim {

namespace {
// Frame and labels are left out: the hash says what the game holds, not when it was asked.
constexpr const char* kHashedFields[] = {"balance",        "level", "goal",
                                         "preferences",    "files", "sites",
                                         "establishments", "trees", "ridesUpgrade"};
}  // namespace

std::string StateHash(const nlohmann::json& dump) {
  std::uint64_t h = 1469598103934665603ull;
  auto add = [&](const std::string& text) {
    for (unsigned char c : text) {
      h ^= c;
      h *= 1099511628211ull;
    }
  };
  for (const char* field : kHashedFields) {
    add(field);
    auto it = dump.find(field);
    // nlohmann's objects keep their keys sorted, so equal states dump to equal text.
    add(it == dump.end() ? "-"
                         : it->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  }
  char out[17];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
  return out;
}

}  // namespace fairground::sim
