// An append-only text file that keeps itself near a size, for the log and the analytics lines:
// once the next line would take it past its limit it becomes "<name>.1" (replacing the older
// copy) and a fresh file starts, so a long-played park never fills the player's disk.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>

namespace engine {

class RotatingFile {
 public:
  static constexpr std::uintmax_t kDefaultLimit = 1024 * 1024;

  // Opens `file` for appending (created if missing); rotates first if it is already full.
  bool Open(const std::filesystem::path& file, std::uintmax_t limit = kDefaultLimit);
  void Close();
  bool IsOpen() const { return file_ != nullptr; }
  // Appends and flushes (a line is most wanted right after a crash). False if it failed.
  bool Append(std::string_view text);

 private:
  void Rotate();

  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Closer> file_;
  std::filesystem::path path_;
  std::uintmax_t size_ = 0;
  std::uintmax_t limit_ = kDefaultLimit;
};

}  // namespace engine
