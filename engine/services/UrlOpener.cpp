/*
 * Filters URLs by scheme and characters, and records the accepted ones instead of opening them.
 */
#include "engine/services/UrlOpener.h"

#include "engine/log/Log.h"

namespace engine {

bool IsOpenableUrl(std::string_view url) {
  static constexpr std::string_view kSchemes[] = {"http://", "https://", "market://",
                                                  "itms-apps://"};
  // Without the cast, bytes from 0x80 up would be negative where char is signed and count as
  // control characters.
  for (char c : url)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f || c == ' ') return false;
  for (auto scheme : kSchemes)
    if (url.size() > scheme.size() && url.substr(0, scheme.size()) == scheme) return true;
  return false;
}

bool RecordingUrlOpener::Open(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    Log::Error("refused to open a URL with an unsupported scheme");
    return false;
  }
  opened.push_back(url);
  return true;
}

}  // namespace engine
