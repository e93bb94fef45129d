// The files that only grow, the log and the analytics lines, stay near their size: past it the
// file becomes "<name>.1", replacing the older copy, and a fresh one starts.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "engine/log/Log.h"
#include "engine/services/Analytics.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/storage/FileIO.h"
#include "tests/support/StoreFaults.h"

namespace fs = std::filesystem;
using fairground::testing::TempDir;

TEST(GrowingFileTest, LogAndAnalyticsKeepOneOlderCopyAndNeverPassTheirSize) {
  constexpr std::uintmax_t kLimit = 300;
  engine::MainThreadQueue queue;
  std::unique_ptr<engine::LocalAnalytics> analytics;
  struct Case {
    const char* name;
    const char* file;
    std::function<void(const fs::path&)> open;
    std::function<void(const std::string&)> write;
    std::function<void()> close;
  };
  const Case cases[] = {
      {"log", "fairground.log", [](const fs::path& f) { engine::Log::SetFile(f, kLimit); },
       [](const std::string& line) { engine::Log::Debug(line); }, [] { engine::Log::SetFile({}); }},
      {"analytics", "analytics.jsonl",
       [&](const fs::path& f) {
         analytics = std::make_unique<engine::LocalAnalytics>(queue, f, kLimit);
       },
       [&](const std::string& line) { analytics->LogEvent(line); }, [&] { analytics.reset(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = dir.path() / c.file;
    fs::path older = file;
    older += ".1";
    // A file already past the size from an earlier run goes aside too.
    std::ofstream(file) << std::string(kLimit + 5, 'x') << '\n';
    c.open(file);
    for (int i = 0; i < 40; ++i) c.write("line " + std::to_string(i));
    c.close();

    EXPECT_LE(fs::file_size(file), kLimit);
    EXPECT_LE(fs::file_size(older), kLimit);
    EXPECT_FALSE(fs::exists(fs::path(file) += ".2"));
    const std::string recent = *engine::ReadWholeFile(older) + *engine::ReadWholeFile(file);
    EXPECT_NE(recent.find("line 39"), std::string::npos) << "the newest lines are kept";
    EXPECT_LT(recent.find("line 38"), recent.find("line 39")) << "in order";
    EXPECT_EQ(recent.find("xxx"), std::string::npos) << "the oldest copy was replaced";
  }
}
