// Pins the asset reader: a folder and a zip archive answer every path alike, a path that would
// leave the asset root is refused before anything is opened, and every failure names the file
// and where it was looked for.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "engine/assets/AssetReader.h"
#include "engine/assets/FolderAssetReader.h"
#include "engine/assets/ZipAssetReader.h"

namespace fs = std::filesystem;
using engine::AssetError;
using engine::AssetReader;

namespace {

// One temporary folder per test: assets/ inside it, a secret file beside assets/ that no asset
// path may reach, and the same assets packed as assets.zip.
class AssetFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    dir_ = fs::temp_directory_path() /
           ("fairground-assets-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    fs::create_directories(dir_ / "assets");
    for (const auto& [name, bytes] : files_) Write(dir_ / "assets" / name, bytes);
    Write(dir_ / "secret.json", "{\"outside\": true}");
    zip_ = dir_ / "assets.zip";
    Pack(zip_, files_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  static void Write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }
  // Entries are stored uncompressed so a test can find an entry's bytes in the file and damage
  // them.
  static void Pack(const fs::path& file, const std::map<std::string, std::string>& entries) {
    int code = 0;
    zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, bytes] : entries) {
      zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
      const zip_int64_t index = zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8);
      ASSERT_GE(index, 0) << name;
      zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    ASSERT_EQ(zip_close(z), 0);
  }

  const std::map<std::string, std::string> files_{
      {"game.json", "{\"interstitial\": 220}"},
      {"park/layout.json", "{\"levels\": 6}"},
      {"animation/rides/swing.json", "{\"clips\": []}"},
      {"empty.txt", ""},
  };
  fs::path dir_, zip_;
};

TEST(AssetPath, OnlyPlainRelativePathsInsideTheRootPass) {
  struct Case {
    const char* path;
    bool ok;
  };
  const Case cases[] = {
      {"game.json", true},
      {"animation/rides/swing.json", true},
      {"a..b/c.json", true},  // dots inside a name are a name
      {"", false},
      {"/etc/passwd", false},
      {"../secret.json", false},
      {"park/../../secret.json", false},
      {"park/..", false},
      {"./game.json", false},
      {"park//layout.json", false},
      {"park/", false},
      {"park\\..\\secret.json", false},
      {"C:\\assets\\game.json", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AssetReader::CheckPath(c.path).empty(), c.ok) << "'" << c.path << "'";
  EXPECT_FALSE(AssetReader::CheckPath(std::string("game.json\0/../x", 15)).empty())
      << "a NUL would cut the name short for the C library";
}

TEST_F(AssetFixture, AFolderAndAnArchiveAnswerEveryPathAlike) {
  // Both archive and folder also hold "../secret.json" one way or another: the folder has it
  // beside its root, the archive as an entry of that very name. Neither may hand it out.
  auto packed = files_;
  packed["../secret.json"] = "{\"outside\": true}";
  Pack(zip_, packed);
  // An Android package: the assets folder under "assets/", beside the package's own files.
  std::map<std::string, std::string> apk{{"AndroidManifest.xml", "<manifest/>"},
                                         {"assets/../secret.json", "{}"}};
  for (const auto& [name, bytes] : files_) apk["assets/" + name] = bytes;
  Pack(dir_ / "fairground.apk", apk);
  const std::unique_ptr<AssetReader> readers[] = {engine::OpenAssets(dir_ / "assets"),
                                                  engine::OpenAssets(zip_),
                                                  engine::OpenAssets(dir_ / "fairground.apk")};
  EXPECT_EQ(readers[0]->Describe(), "folder " + (dir_ / "assets").string());
  EXPECT_EQ(readers[1]->Describe(), "archive " + zip_.string());
  EXPECT_EQ(readers[2]->Describe(),
            "archive " + (dir_ / "fairground.apk").string() + " (under assets/)");
  EXPECT_FALSE(readers[2]->Contains("AndroidManifest.xml")) << "only the assets folder is seen";

  for (const auto& reader : readers) {
    SCOPED_TRACE(reader->Describe());
    for (const auto& [name, bytes] : files_) {
      EXPECT_TRUE(reader->Contains(name)) << name;
      EXPECT_EQ(reader->Read(name), bytes) << name;
    }
    struct Failure {
      const char* path;
      const char* says;
    };
    const Failure failures[] = {
        {"park/rides.json", "asset 'park/rides.json' is missing from "},
        {"park", "asset 'park' is missing from "},  // a folder is no asset
        {"../secret.json", "asset '../secret.json' refused: '..' would leave the assets"},
        {"/etc/hostname", "asset '/etc/hostname' refused: an absolute path"},
    };
    for (const Failure& f : failures) {
      EXPECT_FALSE(reader->Contains(f.path)) << f.path;
      try {
        reader->Read(f.path);
        ADD_FAILURE() << f.path << " was read";
      } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find(f.says), std::string::npos) << e.what();
      }
    }
  }
}

TEST_F(AssetFixture, ADamagedOrMissingArchiveIsToldByName) {
  // A flipped byte inside a stored entry fails its checksum: an error, not wrong bytes.
  std::string bytes;
  {
    std::ifstream in(zip_, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  const std::size_t at = bytes.find("\"levels\": 6");
  ASSERT_NE(at, std::string::npos);
  bytes[at + 10] = '7';
  Write(zip_, bytes);
  engine::ZipAssetReader damaged(zip_);
  EXPECT_EQ(damaged.Read("game.json"), files_.at("game.json")) << "the rest still reads";
  try {
    damaged.Read("park/layout.json");
    ADD_FAILURE() << "a damaged entry was read";
  } catch (const AssetError& e) {
    EXPECT_NE(std::string(e.what()).find("asset 'park/layout.json' in archive " + zip_.string() +
                                         " cannot be read: "),
              std::string::npos)
        << e.what();
  }

  struct Case {
    fs::path location;
    std::string says;
  };
  Write(dir_ / "notes.txt", "not a zip archive");
  const Case cases[] = {
      {dir_ / "absent.zip", "assets '" + (dir_ / "absent.zip").string() + "' not found"},
      {dir_ / "notes.txt",
       "assets '" + (dir_ / "notes.txt").string() + "' cannot be opened as a zip archive: "},
  };
  for (const Case& c : cases) {
    try {
      engine::OpenAssets(c.location);
      ADD_FAILURE() << c.location << " opened";
    } catch (const AssetError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

}  // namespace
