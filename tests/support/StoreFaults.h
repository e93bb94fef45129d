// Helpers for tests that make a save store unusable the way a player's machine can: a private
// temp folder, a capture of logged errors, a descriptor limit, and running a step where file
// permissions bind (the suite may run as root, which reads a mode-000 file regardless).
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/log/Log.h"
#include "engine/storage/Preferences.h"

namespace fairground::testing {

class TempDir {
 public:
  explicit TempDir(std::string_view prefix = "fg-store") {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            (std::string(prefix) + "-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() {
    std::error_code ec;
    // Permissions a test took away would stop the clean-up.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ec);
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Collects the errors logged while it lives.
class LoggedErrors {
 public:
  LoggedErrors()
      : id_(engine::Log::AddSink([this](engine::LogLevel level, std::string_view message) {
          if (level == engine::LogLevel::Error) errors.emplace_back(message);
        })) {}
  LoggedErrors(const LoggedErrors&) = delete;
  LoggedErrors& operator=(const LoggedErrors&) = delete;
  ~LoggedErrors() { engine::Log::RemoveSink(id_); }

  bool AnyContains(std::string_view text) const {
    for (const auto& e : errors)
      if (e.find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> errors;

 private:
  int id_;
};

// Lets this process open only `extra` more descriptors while it lives.
class DescriptorLimit {
 public:
  explicit DescriptorLimit(int extra) {
    ::getrlimit(RLIMIT_NOFILE, &old_);
    const int next = ::open("/dev/null", O_RDONLY | O_CLOEXEC);  // the lowest free descriptor
    ::close(next);
    rlimit limit = old_;
    limit.rlim_cur = static_cast<rlim_t>(next + extra);
    ::setrlimit(RLIMIT_NOFILE, &limit);
  }
  DescriptorLimit(const DescriptorLimit&) = delete;
  DescriptorLimit& operator=(const DescriptorLimit&) = delete;
  ~DescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &old_); }

 private:
  rlimit old_{};
};

inline constexpr uid_t kNobody = 65534;

inline bool RunningAsRoot() { return ::geteuid() == 0; }

// Hands `folder` and everything in it to the user that PermissionsBind runs as.
inline void GiveToTestUser(const std::filesystem::path& folder) {
  if (!RunningAsRoot()) return;
  std::error_code ec;
  if (::chown(folder.c_str(), kNobody, kNobody) != 0) return;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (::lchown(it->path().c_str(), kNobody, kNobody) != 0) return;
}

// Runs `step` in a child process, as "nobody" when the tests run as root so that permissions
// stop it as they stop a player; returns its result (0..125), or 126 when it could not run.
// The step must not use gtest assertions (they would be lost with the child).
inline int InChildWherePermissionsBind(const std::function<int()>& step) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (RunningAsRoot() &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
      ::_exit(126);
    ::_exit(step());
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return 126;
  return WEXITSTATUS(status);
}

// A child process that holds the store open (and so its lock) until Release.
class StoreHolder {
 public:
  explicit StoreHolder(const std::filesystem::path& file) {
    int ready[2], release[2];
    if (::pipe(ready) != 0 || ::pipe(release) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(release[1]);
      engine::Preferences prefs;
      const char ok = prefs.Open(file) ? 'y' : 'n';
      if (::write(ready[1], &ok, 1) != 1) ::_exit(1);
      char byte;
      while (::read(release[0], &byte, 1) > 0) {
      }
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    releaseFd_ = release[1];
    char ok = 'n';
    holding_ = ::read(ready[0], &ok, 1) == 1 && ok == 'y';
    ::close(ready[0]);
  }
  StoreHolder(const StoreHolder&) = delete;
  StoreHolder& operator=(const StoreHolder&) = delete;
  ~StoreHolder() { Release(); }
  bool holding() const { return holding_; }
  void Release() {
    if (releaseFd_ >= 0) ::close(releaseFd_);
    releaseFd_ = -1;
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int releaseFd_ = -1;
  bool holding_ = false;
};

}  // namespace fairground::testing
