/*
 * Tracks the file's length in size_ rather than asking the disk before each append, so Open seeds
 * it from the existing file and Rotate zeroes it.
 */
#include "engine/log/RotatingFile.h"

#include <system_error>

namespace engine {

bool RotatingFile::Open(const std::filesystem::path& file, std::uintmax_t limit) {
  Close();
  path_ = file;
  limit_ = limit;
  std::error_code ec;
  size_ = std::filesystem::exists(file, ec) ? std::filesystem::file_size(file, ec) : 0;
  // A failed file_size returns the largest uintmax_t, which would pass the full check below.
  if (ec) size_ = 0;
  if (size_ >= limit_) {
    Rotate();
    return IsOpen();
  }
  file_.reset(std::fopen(file.c_str(), "a"));
  return IsOpen();
}

void RotatingFile::Close() {
  file_.reset();
  size_ = 0;
}

void RotatingFile::Rotate() {
  file_.reset();
  std::filesystem::path old = path_;
  old += ".1";
  std::error_code ec;
  std::filesystem::rename(path_, old, ec);  // replaces the older copy
  // If the rename failed the file starts over rather than growing on.
  file_.reset(std::fopen(path_.c_str(), ec ? "w" : "a"));
  size_ = 0;
}

bool RotatingFile::Append(std::string_view text) {
  if (!file_) return false;
  // With limit 100 and size 90, 10 bytes still fit but 11 rotate; an empty file takes text of any
  // length.
  if (size_ > 0 && size_ + text.size() > limit_) {
    Rotate();
    if (!file_) return false;
  }
  const std::size_t written = std::fwrite(text.data(), 1, text.size(), file_.get());
  size_ += written;
  return std::fflush(file_.get()) == 0 && written == text.size();
}

}  // namespace engine
