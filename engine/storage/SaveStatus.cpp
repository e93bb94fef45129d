/*
 * Holds one entry per failing store; a repeated report swaps the reason in place, so the store
 * named first stays first.
 */
#include "engine/storage/SaveStatus.h"

#include <algorithm>

namespace engine {

void SaveStatus::Failing(std::string_view store, std::string why) {
  failedThisRun_ = true;
  auto it = std::find_if(problems_.begin(), problems_.end(),
                         [&](const auto& p) { return p.first == store; });
  if (it != problems_.end())
    it->second = std::move(why);
  else
    problems_.emplace_back(std::string(store), std::move(why));
}

// Does nothing for a store without an entry, so a plain success can report here too.
void SaveStatus::Recovered(std::string_view store) {
  std::erase_if(problems_, [&](const auto& p) { return p.first == store; });
}

}  // namespace engine
