// Whole-file reads and atomic rewrites on POSIX file descriptors, so that every step that can
// fail (open, write, fsync, rename) reports its own errno.
#include "engine/storage/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <ctime>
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

// ".<name>.tmp.<digits>.<digits>", as TempPathFor makes them.
bool IsOurTempName(const std::string& name) {
  if (name.size() < 2 || name[0] != '.') {
    return false;
  }
  const std::size_t tmp = name.rfind(".tmp.");
  if (tmp == std::string::npos || tmp < 2) {
    return false;
  }
  const std::string tail = name.substr(tmp + 5);
  const std::size_t dot = tail.find('.');
  auto digits = [](std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  return dot != std::string::npos && digits(std::string_view(tail).substr(0, dot)) &&
         digits(std::string_view(tail).substr(dot + 1));
}

// Creates a fresh temp file for `file`, stepping over names a crashed process left behind.
int CreateTemp(const std::filesystem::path& file, std::filesystem::path& temp) {
  constexpr int kAttempts = 64;
  for (int attempt = 0;; ++attempt) {
    temp = TempPathFor(file);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST || attempt + 1 == kAttempts) {
      return fd;
    }
  }
}

}  // namespace

FileRead ReadFileChecked(const std::filesystem::path& file) {
  FileRead result;
  auto unreadable = [&](std::string why) {
    result.outcome = FileRead::Outcome::Unreadable;
    result.contents.clear();
    result.error = std::move(why);
    return result;
  };
  // Non-blocking, so a FIFO without a writer cannot hang the start; checked before any read.
  FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!fd.valid()) {
    if (errno == ENOENT) {
      return result;  // Missing
    }
    return unreadable(ErrnoText(errno));
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) {
    return unreadable(ErrnoText(errno));
  }
  if (!S_ISREG(st.st_mode)) {
    return unreadable("not a regular file");
  }
  result.contents.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[16 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return unreadable(ErrnoText(errno));
    }
    if (n == 0) {
      result.outcome = FileRead::Outcome::Read;
      return result;
    }
    result.contents.append(buffer, static_cast<std::size_t>(n));
  }
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
  FileRead read = ReadFileChecked(file);
  if (read.outcome != FileRead::Outcome::Read) {
    return std::nullopt;
  }
  return std::move(read.contents);
}

std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& file) {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  std::filesystem::path target = file;
  target += ".damaged-";
  target += stamp;
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(target, ec); ++n) {
    target = file;
    target += ".damaged-";
    target += stamp;
    target += "-";  // not "-" + ...: g++ 12 at -O3 warns falsely (-Wrestrict) on that
    target += std::to_string(n);
  }
  std::filesystem::rename(file, target, ec);
  if (ec) {
    Log::Error("cannot move damaged " + file.string() + " aside: " + ec.message());
    return std::nullopt;
  }
  return target;
}

int RemoveStaleTempFiles(const std::filesystem::path& folder) {
  int removed = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (!IsOurTempName(name) || !entry.is_regular_file(ec)) {
      continue;
    }
    if (std::filesystem::remove(entry.path(), ec)) {
      ++removed;
    }
  }
  if (removed > 0) {
    Log::Info("removed " + std::to_string(removed) + " temporary file(s) a crash left in " +
              folder.string());
  }
  return removed;
}

bool WriteFileAtomic(const std::filesystem::path& file, std::string_view contents,
                     Durability durability) {
  std::filesystem::path temp;
  FileDescriptor fd(CreateTemp(file, temp));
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
