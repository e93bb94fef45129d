// Whole-file reads and atomic rewrites on POSIX file descriptors, so that every step that can
// fail (open, write, fsync, rename) reports its own errno.
#include "engine/storage/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

#include "engine/log/Log.h"

namespace engine {

namespace {

AtomicWriteFaults& Faults() {
  static AtomicWriteFaults faults;
  return faults;
}

// Closes on scope exit; EINTR on close is not retried on Linux (the fd is gone either way).
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { Close(); }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  bool Close() {
    if (fd_ < 0) {
      return true;
    }
    const int rc = ::close(fd_);
    fd_ = -1;
    return rc == 0;
  }

 private:
  int fd_;
};

std::string ErrnoText(int err) { return std::system_category().message(err); }

bool Fail(const std::filesystem::path& file, std::string_view step, int err) {
  std::string message = "cannot write ";
  message += file.string();
  message += " (";
  message += step;
  message += "): ";
  message += ErrnoText(err);
  Log::Error(message);
  return false;
}

// Writes everything, retrying short writes and EINTR. Returns 0 or the errno.
int WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return errno;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

std::filesystem::path TempPathFor(const std::filesystem::path& file) {
  static std::atomic<unsigned> counter{0};
  std::string name = ".";
  name += file.filename().string();
  name += ".tmp.";
  name += std::to_string(::getpid());
  name += '.';
  name += std::to_string(counter.fetch_add(1, std::memory_order_relaxed));
  return file.parent_path() / name;
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
  FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) {
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    return std::nullopt;
  }
  std::string contents;
  contents.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[16 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return std::nullopt;
    }
    if (n == 0) {
      return contents;
    }
    contents.append(buffer, static_cast<std::size_t>(n));
  }
}

bool WriteFileAtomic(const std::filesystem::path& file, std::string_view contents,
                     Durability durability) {
  const std::filesystem::path temp = TempPathFor(file);
  FileDescriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
  if (!fd.valid()) {
    return Fail(file, "create temp file", errno);
  }
  // From here on every failure must take the temp file with it.
  auto abandon = [&](std::string_view step, int err) {
    fd.Close();
    ::unlink(temp.c_str());
    return Fail(file, step, err);
  };

  const AtomicWriteFaults& faults = Faults();
  std::size_t written = 0;
  do {
    const std::size_t chunk = std::min(kAtomicWriteChunk, contents.size() - written);
    if (const int err = WriteAll(fd.get(), contents.substr(written, chunk)); err != 0) {
      return abandon("write", err);
    }
    written += chunk;
    if (faults.failAfter && faults.failAfter(written)) {
      return abandon("write", EIO);
    }
  } while (written < contents.size());

  if (durability == Durability::Sync && ::fsync(fd.get()) != 0) {
    return abandon("fsync", errno);
  }
  if (!fd.Close()) {
    return abandon("close", errno);
  }
  if (::rename(temp.c_str(), file.c_str()) != 0) {
    return abandon("rename", errno);
  }
  if (durability == Durability::Flush) {
    return true;
  }
  // The rename is durable only once the folder entry is on disk. The new file is in place
  // already, so a failure here is logged but does not fail the write.
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
  FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.valid() || ::fsync(dir.get()) != 0) {
    const int err = errno;
    Log::Warning("cannot sync folder " + folder.string() + " after writing " + file.string() +
                 ": " + ErrnoText(err));
  }
  return true;
}

void SetAtomicWriteFaults(AtomicWriteFaults faults) { Faults() = std::move(faults); }

}  // namespace engine
