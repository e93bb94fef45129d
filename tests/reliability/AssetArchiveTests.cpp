// The runner plays the park from build/assets.zip with the assets folder hidden: the folder is
// covered by an empty tmpfs in a mount namespace of the runner's own, so nothing can be read
// from it, and only the archive can feed the game.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kCannotHide = 199;  // the child could not hide the folder: skip, do not fail

struct RunnerRun {
  int code = -1;
  std::string output;  // standard output and standard error together
  std::vector<nlohmann::json> lines;
};

RunnerRun RunnerWithAssetsHidden(std::vector<std::string> args) {
  RunnerRun run;
  int out[2];
  if (::pipe(out) != 0) return run;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::dup2(out[1], 2);
    ::close(out[0]);
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", FAIRGROUND_ASSETS_DIR, "tmpfs", MS_RDONLY, "size=64k") != 0)
      ::_exit(kCannotHide);
    std::vector<char*> argv{const_cast<char*>(FAIRGROUND_EXECUTABLE), const_cast<char*>("sim")};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(FAIRGROUND_EXECUTABLE, argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  char buffer[4096];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
    run.output.append(buffer, static_cast<std::size_t>(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && line.front() == '{')
      run.lines.push_back(nlohmann::json::parse(line, nullptr, false));
  return run;
}

TEST(AssetArchiveTest, TheRunnerPlaysTheParkFromTheArchiveWithTheFolderHidden) {
  const auto data =
      std::filesystem::temp_directory_path() / ("fg-archive-" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  struct Cleanup {
    std::filesystem::path at;
    ~Cleanup() { std::filesystem::remove_all(at); }
  } cleanup{data};

  // Without the archive the hidden folder is all there is: the start fails, naming the file.
  const RunnerRun folder =
      RunnerWithAssetsHidden({"--data-dir", (data / "a").string(), "--seconds", "1"});
  if (folder.code == kCannotHide)
    GTEST_SKIP() << "cannot mount over the assets folder here; the game tests still play the "
                    "park from the archive in-process";
  EXPECT_EQ(folder.code, 1) << folder.output;
  EXPECT_NE(folder.output.find("asset 'game.json' is missing from folder " FAIRGROUND_ASSETS_DIR),
            std::string::npos)
      << folder.output;

  const RunnerRun archive = RunnerWithAssetsHidden(
      {"--data-dir", (data / "b").string(), "--assets", FAIRGROUND_ASSETS_ZIP, "--seconds", "20"});
  EXPECT_EQ(archive.code, 0) << archive.output;
  ASSERT_FALSE(archive.lines.empty()) << archive.output;
  const nlohmann::json& last = archive.lines.back();
  EXPECT_EQ(last.value("dump", ""), "final");
  EXPECT_GT(last.value("trees", nlohmann::json::array()).size(), 0u) << "the park's trees stand";
}

}  // namespace
