// The desktop's services without a window: links opened through an argument vector only.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/desktop/XdgUrlOpener.h"

namespace fairground::desktop {
namespace {

// Gives each test a folder named after the process id, so test runs in parallel processes don't
// share one, and a script that plays the browser. The script writes next to itself, to its own
// path plus ".out", which is where Output reads.
class UrlOpening : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("fg-url-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    // A stand-in browser that writes down how many arguments it got, and each one.
    script_ = dir_ / "browser";
    std::ofstream(script_)
        << "#!/bin/sh\necho \"$#\" > \"$0.out\"\nfor a in \"$@\"; do echo \"$a\" "
           ">> \"$0.out\"; done\n";
    // The opener runs the script as a program, so the file needs its execute permission.
    std::filesystem::permissions(script_, std::filesystem::perms::owner_all);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Output() {
    std::stringstream s;
    s << std::ifstream(script_.string() + ".out").rdbuf();
    return s.str();
  }
  std::filesystem::path dir_, script_;
};

TEST_F(UrlOpening, AHostileLookingLinkReachesTheBrowserAsOneArgument) {
  XdgUrlOpener opener(script_.string());
  const std::string url = "https://example.com/a?b=1;touch${IFS}pwned&c=$(id)|`id`'x'";
  ASSERT_TRUE(opener.Open(url));
  // Waits for the child before reading the output, which might otherwise not be written yet. The
  // result counts the children that succeeded.
  EXPECT_EQ(opener.WaitAll(), 1);
  EXPECT_EQ(Output(), "1\n" + url + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "pwned"));
}

// A web scheme alone is not enough: the https link with a line break in it is refused too. The
// missing output file shows that the script never ran.
TEST_F(UrlOpening, OnlyWebAndStoreLinksAreOpened) {
  XdgUrlOpener opener(script_.string());
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.com",
                          "https://example.com/\nrm", "", "--help"})
    EXPECT_FALSE(opener.Open(url)) << url;
  EXPECT_EQ(opener.WaitAll(), 0);
  EXPECT_FALSE(std::filesystem::exists(script_.string() + ".out"));
  EXPECT_TRUE(opener.Open("market://details?id=com.example.park"));
  EXPECT_EQ(opener.WaitAll(), 1);
}

// Open still reports true here, because the failure only shows once the child is waited for.
TEST_F(UrlOpening, AMissingBrowserIsAFailedChildNotACrash) {
  XdgUrlOpener opener((dir_ / "no-such-browser").string());
  EXPECT_TRUE(opener.Open("https://example.com"));
  EXPECT_EQ(opener.WaitAll(), 0);
}

}  // namespace
}  // namespace fairground::desktop
