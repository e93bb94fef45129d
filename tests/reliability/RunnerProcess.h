// The headless runner as a separate process, the way a player's machine runs the game: a script
// on its standard input, its JSON lines read as they come, and the means to end it the hard way
// (SIGKILL) or to start it under a limit (descriptors, file size) or as an unprivileged user.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/StoreFaults.h"

namespace fairground::testing {

struct RunnerLimits {
  bool asTestUser = false;   // run as "nobody" when the tests run as root
  long openFiles = -1;       // RLIMIT_NOFILE, if >= 0
  long long fileBytes = -1;  // RLIMIT_FSIZE, if >= 0 (a stand-in for a full disk)
};

// Whether the game can be started as "nobody": a checkout in a folder only root may enter (for
// example under /root) cannot be, and the rows that need the unprivileged user say so.
inline bool TestUserCanRunTheGame() {
  if (!RunningAsRoot()) return true;
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
      ::_exit(1);
    const bool reachable = ::access(FAIRGROUND_EXECUTABLE, X_OK) == 0 &&
                           ::access(FAIRGROUND_ASSETS_DIR "/game.json", R_OK) == 0;
    ::_exit(reachable ? 0 : 1);
  }
  int status = 0;
  return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

class RunnerProcess {
 public:
  RunnerProcess(const std::filesystem::path& dataFolder, const std::string& script,
                RunnerLimits limits = {}) {
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 2);
      for (int fd = 3; fd < 256; ++fd) ::close(fd);
      // Leaks are the in-process tests' business; a killed or starved runner only adds noise.
      const char* asan = std::getenv("ASAN_OPTIONS");
      const std::string options =
          std::string(asan && *asan ? std::string(asan) + ":" : "") + "detect_leaks=0";
      ::setenv("ASAN_OPTIONS", options.c_str(), 1);
      ::signal(SIGXFSZ, SIG_IGN);  // a full file fails the write instead of ending the game
      if (limits.fileBytes >= 0) {
        rlimit l{static_cast<rlim_t>(limits.fileBytes), static_cast<rlim_t>(limits.fileBytes)};
        ::setrlimit(RLIMIT_FSIZE, &l);
      }
      if (limits.asTestUser && RunningAsRoot() &&
          (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
        ::_exit(126);
      if (limits.openFiles >= 0) {
        rlimit l{static_cast<rlim_t>(limits.openFiles), static_cast<rlim_t>(limits.openFiles)};
        ::setrlimit(RLIMIT_NOFILE, &l);
      }
      const std::string folder = dataFolder.string();
      ::execl(FAIRGROUND_EXECUTABLE, FAIRGROUND_EXECUTABLE, "sim", "--data-dir", folder.c_str(),
              "--script", "-", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    // Small scripts: the pipe takes them whole, and the runner reads them before it starts.
    const ssize_t written = ::write(in[1], script.data(), script.size());
    (void)written;
    ::close(in[1]);
    out_ = ::fdopen(out[0], "r");
  }
  RunnerProcess(const RunnerProcess&) = delete;
  RunnerProcess& operator=(const RunnerProcess&) = delete;
  ~RunnerProcess() {
    if (pid_ > 0) {
      Kill();
      Wait();
    }
    if (out_) std::fclose(out_);
  }

  // The next JSON line the runner printed; nullopt once it has ended.
  std::optional<nlohmann::json> ReadLine() {
    if (!out_) return std::nullopt;
    std::string line;
    for (int c; (c = std::fgetc(out_)) != EOF;) {
      if (c == '\n') return nlohmann::json::parse(line, nullptr, false);
      line.push_back(static_cast<char>(c));
    }
    return std::nullopt;
  }
  // Every line up to the end.
  std::vector<nlohmann::json> ReadAll() {
    std::vector<nlohmann::json> lines;
    while (auto line = ReadLine()) lines.push_back(std::move(*line));
    return lines;
  }

  void Kill() {
    if (pid_ > 0) ::kill(pid_, SIGKILL);
  }
  // The exit code, or 128 + the signal that ended it.
  int Wait() {
    if (pid_ <= 0) return exit_;
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return exit_;
  }

 private:
  pid_t pid_ = -1;
  int exit_ = -1;
  std::FILE* out_ = nullptr;
};

}  // namespace fairground::testing
