// The park played from build/assets.zip, the way a phone reads its assets out of the package: the
// archive holds everything the folder does, and an archive short of a file is told by name.
#include <zip.h>

#include "engine/assets/AssetReader.h"
#include "game/content/GameAssets.h"
#include "tests/game/GameFixture.h"

namespace fairground::testing {
namespace {

class AssetArchiveTest : public GameFixture {
 protected:
  // The dump after ten seconds of a park with cash to spend, its assets read from `source`.
  nlohmann::json PlayFrom(const std::filesystem::path& source) {
    host_.reset();
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
      std::filesystem::remove_all(entry.path());
    wallClock_ = engine::ManualWallClock();
    GameHostOptions o;
    o.dataFolder = dir_;
    o.seed = 7;
    o.wallClock = &wallClock_;
    o.assetSource = source;
    host_ = std::make_unique<GameHost>(std::move(o));
    engine_ = &host_->engine();
    EXPECT_TRUE(host_->LoadScene(kGameScene));
    RunFor(10);
    return host_->DumpState("played");
  }
};

TEST_F(AssetArchiveTest, TheParkFromTheArchiveIsTheParkFromTheFolder) {
  const nlohmann::json fromFolder = PlayFrom(FAIRGROUND_ASSETS_DIR);
  const nlohmann::json fromArchive = PlayFrom(FAIRGROUND_ASSETS_ZIP);
  ASSERT_TRUE(fromArchive.contains("sites")) << fromArchive.dump().substr(0, 400);
  EXPECT_EQ(fromArchive, fromFolder);
}

TEST_F(AssetArchiveTest, AnArchiveShortOfAFileStopsTheStartNamingIt) {
  const auto shortArchive = dir_ / "short.zip";
  std::filesystem::copy_file(FAIRGROUND_ASSETS_ZIP, shortArchive);
  int code = 0;
  zip_t* z = zip_open(shortArchive.c_str(), 0, &code);
  ASSERT_NE(z, nullptr);
  const zip_int64_t trees = zip_name_locate(z, "park/trees.json", 0);
  ASSERT_GE(trees, 0) << "the built archive holds the park's trees";
  ASSERT_EQ(zip_delete(z, static_cast<zip_uint64_t>(trees)), 0);
  ASSERT_EQ(zip_close(z), 0);
  try {
    GameAssets::Load(*engine::OpenAssets(shortArchive));
    ADD_FAILURE() << "an archive without the trees loaded";
  } catch (const engine::AssetError& e) {
    EXPECT_EQ(std::string(e.what()),
              "asset 'park/trees.json' is missing from archive " + shortArchive.string());
  }
}

}  // namespace
}  // namespace fairground::testing
