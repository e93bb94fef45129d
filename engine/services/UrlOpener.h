// Opening a URL: only http, https and app-store schemes are accepted, and the real opener starts a
// program through an argument vector, never a shell, so a URL cannot become a command.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// True for http://, https://, market:// and itms-apps:// URLs without control characters.
bool IsOpenableUrl(std::string_view url);

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // Refuses (false, logged) anything IsOpenableUrl rejects.
  virtual bool Open(const std::string& url) = 0;
};

// Headless: remembers what it was asked to open.
class RecordingUrlOpener final : public UrlOpener {
 public:
  bool Open(const std::string& url) override;
  std::vector<std::string> opened;
};

}  // namespace engine
