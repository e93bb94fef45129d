// The cost labels over the sites: the placing rule on its own, and the labels of a new park seen
// by the park's camera on portrait and landscape screens, with the avatar standing under each
// label in turn.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/building/CostLabelLayout.h"
#include "tests/game/PlayerTestScene.h"

namespace fairground {
namespace {

using engine::Rect;
using engine::Vec2;

// The comparisons are strict, so boxes that only share an edge do not overlap. The rule places
// labels flush against the avatar, and that has to count as clear.
bool Overlap(const Rect& a, const Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

bool Inside(const Rect& r, const Rect& area, float margin) {
  // A twentieth of a pixel of slack for float rounding, since a label slid to the margin sits
  // exactly on the limit.
  constexpr float e = 0.05f;
  return r.xMin() >= area.xMin() + margin - e && r.yMin() >= area.yMin() + margin - e &&
         r.xMax() <= area.xMax() - margin + e && r.yMax() <= area.yMax() - margin + e;
}

TEST(CostLabelRule, SlidesInsideAndStepsOffTheAvatarAndTheTaskRows) {
  const Rect portrait{0, 0, 1080, 1920}, landscape{0, 0, 1920, 1080};
  const Rect underHud{0, 0, 1080, 1700};  // a HUD bar over the top 220 pixels
  constexpr float m = 10;
  // Stands for an empty result in the table; it lies far from the corners the other rows expect.
  constexpr Vec2 kNotShown{-1e9f, -1e9f};
  struct Case {
    const char* story;
    Rect area;   // labels' part of the screen: portrait, landscape or below a HUD bar
    Rect label;  // 200 x 80 unless the story says
    std::vector<Rect> avoid;  // the avatar first, then HUD boxes
    Vec2 want;  // where the label's corner ends, or kNotShown
  };
  // Spans x 500 to 580 and y 800 to 1000, with y growing upwards. The avatar rows below take the
  // shortest way off it: from y 960 it is 40 up to 1000, against 140 to either side and 240 down.
  const Rect avatar{500, 800, 80, 200};
  for (const Case& c : {
           // Limits come from the area less the margin and the label's size: 1080 - 10 - 200 = 870
           // at the right edge, 1700 - 10 - 80 = 1610 under the HUD. The slide inside comes before
           // the step off the avatar: the label cut at x -80 first moves to 10, where 130 down to
           // y 770 is shorter than 140 right to x 150. A label still partly on the screen is
           // brought in, one wholly off it gets no place.
           Case{"inside and clear: left alone", portrait, {100, 100, 200, 80}, {avatar}, {100, 100}},
           Case{"cut at the left edge", portrait, {-60, 500, 200, 80}, {}, {m, 500}},
           Case{"cut at the right edge", portrait, {950, 500, 200, 80}, {}, {870, 500}},
           Case{"cut at the top", landscape, {900, 1020, 200, 80}, {}, {900, 990}},
           Case{"cut at the bottom corner", landscape, {1800, -30, 200, 80}, {}, {1710, m}},
           Case{"its site just off the left edge: still wholly inside", portrait,
                {-150, 500, 200, 80}, {}, {m, 500}},
           Case{"its site far off the left edge: not shown", portrait, {-400, 500, 200, 80}, {},
                kNotShown},
           Case{"its site high under the HUD: just below it", underHud, {400, 1800, 200, 80}, {},
                {400, 1610}},
           Case{"its site far above the top: not shown", underHud, {400, 2000, 200, 80}, {},
                kNotShown},
           Case{"1200 wide, wider than the screen: centred", portrait, {0, 500, 1200, 80}, {},
                {-60, 500}},
           Case{"under the HUD's top bar: just below it", underHud, {400, 1690, 200, 80}, {},
                {400, 1610}},
           Case{"over the avatar's head: just above its bar", portrait, {440, 960, 200, 80},
                {avatar}, {440, 1000}},
           Case{"over the avatar's feet: just below them", portrait, {440, 760, 200, 80},
                {avatar}, {440, 720}},
           Case{"over the avatar beside it: just to its side", portrait, {560, 860, 200, 80},
                {avatar}, {580, 860}},
           Case{"avatar at the top edge: below, not off the screen", portrait,
                {450, 1820, 200, 80}, {Rect{400, 1750, 300, 160}}, {450, 1670}},
           Case{"cut at the edge and then over the avatar", portrait, {-80, 900, 200, 80},
                {Rect{0, 850, 150, 300}}, {m, 770}},
           Case{"over a task row: just above it", portrait, {300, 1520, 200, 80},
                {avatar, Rect{40, 1500, 600, 72}}, {300, 1572}},
           Case{"over the avatar, a task row on its head: above the row", portrait,
                {440, 960, 200, 80}, {avatar, Rect{300, 1000, 600, 72}}, {440, 1072}},
       }) {
    SCOPED_TRACE(c.story);
    // The area under the HUD is 1080 by 1700, so it also picks the full portrait screen. The
    // difference matters for the label at y 1800: above the area, yet still on the 1920 high
    // screen, so it is shown.
    const Rect screen = c.area.width > c.area.height ? landscape : portrait;
    const std::optional<Rect> got = KeepLabelClear(c.label, screen, c.area, m, c.avoid);
    ASSERT_EQ(got.has_value(), c.want != kNotShown);
    if (!got) continue;
    EXPECT_NEAR(got->x, c.want.x, 1e-3f);
    EXPECT_NEAR(got->y, c.want.y, 1e-3f);
    EXPECT_EQ(got->size(), c.label.size());
  }
}

TEST(CostLabelRule, FartherLabelClimbsPastNearerOnesOrGoesBelowOrYields) {
  const Rect area{0, 0, 1000, 1000};
  constexpr float m = 10, gap = 5;
  constexpr Vec2 kYields{-1e9f, -1e9f};
  // Spans x 400 to 600 and y 500 to 580, so a label that climbs past it lands at 580 + 5 = 585,
  // and one that goes below it at 500 - 5 - 80 = 415.
  const Rect nearer{400, 500, 200, 80};
  struct Case {
    const char* story;
    Vec2 at;  // the farther 200 x 80 label's corner, as KeepLabelClear left it
    std::vector<Rect> placed;
    std::vector<Rect> avoid;
    Vec2 want;  // where it ends, or kYields
    // Rows that leave this out get the full square; the last row narrows it until neither way out
    // fits.
    Rect area = {0, 0, 1000, 1000};
  };
  // The gap is kept between labels only: two stacked ones give 585 + 80 + 5 = 670, while the
  // avatar's top at 785 is used as it is. Under a nearer label at y 880, climbing would need 965 +
  // 80 = 1045, past the limit of 990, so the label goes down to 880 - 5 - 80 = 795. In the last
  // row the limits are 430 and 590, and both 415 and 585 + 80 = 665 break them.
  for (const Case& c : {
           Case{"clear of the nearer one by more than the gap: left alone", {400, 590}, {nearer},
                {}, {400, 590}},
           Case{"over it: just above it", {420, 540}, {nearer}, {}, {420, 585}},
           // Level with it, a pixel either way: one place, no hop from side to side.
           Case{"level, a pixel lower", {300, 499}, {nearer}, {}, {300, 585}},
           Case{"level", {300, 500}, {nearer}, {}, {300, 585}},
           Case{"level, a pixel higher", {300, 501}, {nearer}, {}, {300, 585}},
           Case{"within the gap beside it", {603, 500}, {nearer}, {}, {603, 585}},
           Case{"no room above under the area's top: just below", {420, 900},
                {Rect{400, 880, 200, 80}}, {}, {420, 795}},
           Case{"two nearer labels stacked: above both", {420, 540},
                {nearer, Rect{450, 585, 200, 80}}, {}, {420, 670}},
           Case{"the avatar above the nearer one: above the avatar too", {420, 540}, {nearer},
                {Rect{500, 585, 80, 200}}, {420, 785}},
           Case{"no room above or below: yields", {420, 520}, {nearer}, {}, kYields,
                Rect{0, 420, 1000, 180}},
       }) {
    SCOPED_TRACE(c.story);
    const std::optional<Rect> got =
        MakeRoomAmongLabels({c.at.x, c.at.y, 200, 80}, c.area, m, gap, c.placed, c.avoid);
    ASSERT_EQ(got.has_value(), c.want != kYields);
    if (!got) continue;
    EXPECT_NEAR(got->x, c.want.x, 1e-3f);
    EXPECT_NEAR(got->y, c.want.y, 1e-3f);
  }
}

class CostLabelSceneTest : public testing::PlayerScene {};

TEST_F(CostLabelSceneTest, LabelsStayOnScreenAndOffTheAvatarInPortraitAndLandscape) {
  BootPlaying(0);
  engine::Camera* camera = engine::Camera::main();
  ASSERT_TRUE(camera);
  // The spots the avatar stands on: where it starts, then under every label of the new park.
  std::vector<engine::Vec3> spots{avatar().transform().position()};
  // The avatar takes the label's x and z but keeps its own height, so it stands on the ground
  // beneath the label instead of up at the panel.
  for (const engine::PlacedWorldCanvas& p : PlaceCostLabels(*camera)) {
    const engine::Vec3 at = p.canvas->transform().position();
    spots.push_back({at.x, avatar().transform().position().y, at.z});
  }
  ASSERT_GE(spots.size(), 4u) << "a new park has sites with cost labels";

  struct Screen {
    const char* story;
    int width, height;
  };
  // These count how often the labels would have been cut, covered or laid over one another without
  // the rule. If they stayed at 0, the expectations below would pass without proving anything.
  int cutWithoutTheRule = 0, coveredWithoutTheRule = 0, checked = 0;
  for (Screen s : {Screen{"portrait", 540, 960}, Screen{"tall portrait", 1080, 2340},
                   Screen{"landscape", 1920, 1080}, Screen{"small landscape", 960, 540},
                   Screen{"HD landscape", 1280, 720}}) {
    camera->SetViewport(s.width, s.height);
    const Rect screen{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
    const float margin = LabelMargin(*camera);
    for (std::size_t i = 0; i < spots.size(); ++i) {
      SCOPED_TRACE(std::string(s.story) + ", spot " + std::to_string(i));
      PlaceAvatar(spots[i]);
      // The avatar's box, the HUD's inset and the labels are read after this wait, so that they
      // all belong to the same settled camera.
      RunFor(1.5);  // the camera follows
      const std::optional<Rect> avatarRect = AvatarScreenRect(*camera);
      ASSERT_TRUE(avatarRect);
      const float hud = HudTopInset(*camera);
      EXPECT_GT(hud, 0) << "the HUD's top bar is up";
      // The screen's origin is at the bottom left, so taking the HUD's height off the top leaves
      // the corner at 0, 0.
      const Rect area{0, 0, screen.width, screen.height - hud};
      const std::vector<Rect> rows = HudObstacles(*camera);
      EXPECT_FALSE(rows.empty()) << "a new park lists its first tasks";
      const std::vector<engine::PlacedWorldCanvas> labels = PlaceCostLabels(*camera);
      std::vector<Rect> shown;
      for (const engine::PlacedWorldCanvas& p : labels) {
        // Where the label falls when drawn straight over its site, before any move. The placed
        // view is compared with it.
        const std::optional<engine::WorldCanvasView> over = engine::ViewOnScreen(*camera, *p.canvas);
        ASSERT_TRUE(over);
        const Vec2 anchor = over->pixels.center();
        // A site whose centre is off the screen may rightly lose its label, so only the ones in
        // sight are held to the checks below.
        if (!screen.Contains(anchor)) continue;
        ++checked;
        const std::string name = p.canvas->gameObject().name();
        // Margin 0 counts only labels that are really cut or hidden, not ones merely closer to the
        // edge than the rule likes.
        if (!Inside(over->pixels, area, 0) || Overlap(over->pixels, *avatarRect))
          ++cutWithoutTheRule;
        // Yielding to nearer labels is allowed by the rule, but on these screens and spots there
        // has to be room for all the sites in sight.
        EXPECT_TRUE(p.shown) << name << ": its site is in sight";
        if (!p.shown) continue;
        EXPECT_TRUE(Inside(p.view.pixels, area, margin)) << name << ": inside, below the HUD";
        EXPECT_FALSE(Overlap(p.view.pixels, *avatarRect)) << name << ": off the avatar";
        for (const Rect& row : rows)
          EXPECT_FALSE(Overlap(p.view.pixels, row)) << name << ": off the task rows";
        EXPECT_EQ(p.view.pixels.size(), over->pixels.size()) << "placed, never resized";
        // The list holds the labels already passed at this spot, so each pair is compared once,
        // when its second label comes up.
        for (const Rect& other : shown)
          EXPECT_FALSE(Overlap(p.view.pixels, other)) << name << ": covers another label";
        shown.push_back(p.view.pixels);
      }
      // Each label kept clear of the avatar and the HUD on its own, as if alone.
      std::vector<Rect> alone;
      std::vector<Rect> avoid{*avatarRect};
      avoid.insert(avoid.end(), rows.begin(), rows.end());
      // Only the first half of the rule runs here, without making room among labels, to show that
      // the second half has work to do. The view can be read without a test because the loop above
      // asserted one for the same labels.
      for (const engine::PlacedWorldCanvas& p : labels)
        if (auto at = KeepLabelClear(engine::ViewOnScreen(*camera, *p.canvas)->pixels, screen,
                                     area, margin, avoid)) {
          for (const Rect& other : alone) coveredWithoutTheRule += Overlap(*at, other);
          alone.push_back(*at);
        }
    }
  }
  // Guards against a run where hardly any label was in sight and the loop had nothing to check.
  EXPECT_GT(checked, 20);
  EXPECT_GT(cutWithoutTheRule, 0) << "the cases include labels the rule had to move";
  EXPECT_GT(coveredWithoutTheRule, 0) << "the cases include labels over one another";
}

// Walking up the entrance avenue, the camera following: a label that has to make room moves
// with its site, and when it does change its place it does not hop back soon after (no
// flicker between two places as the camera glides).
TEST_F(CostLabelSceneTest, LabelsFollowTheGlidingCameraWithoutHoppingBack) {
  BootPlaying(0);
  engine::Camera* camera = engine::Camera::main();
  ASSERT_TRUE(camera);
  const engine::Vec3 start = avatar().transform().position();
  // 160 frames of 0.05 metres make a walk of about 8 metres.
  constexpr int kSteps = 160;
  constexpr float kStride = 0.05f;  // metres a frame
  constexpr float kHop = 3;        // pixels a label's place moves against its site's
  constexpr int kSettled = 10;     // frames a new place must last
  for (auto [width, height] : {std::pair{1280, 720}, std::pair{540, 960}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    camera->SetViewport(width, height);
    PlaceAvatar(start);
    RunFor(1.5);
    // Started afresh for each screen size, since offsets in pixels do not carry over from one to
    // the other.
    std::map<const engine::Canvas*, std::pair<Vec2, int>> last;  // offset, frame of last hop
    int moved = 0;
    for (int step = 0; step < kSteps; ++step) {
      // The position is worked out from the start rather than added to the last one, so whatever
      // the frame does to the avatar cannot build up over the walk.
      PlaceAvatar(start + engine::Vec3{0, 0, kStride * static_cast<float>(step)});
      Frame();
      for (const engine::PlacedWorldCanvas& p : PlaceCostLabels(*camera)) {
        // A hidden label keeps its old entry, so when it comes back its place is compared with the
        // one it last had on screen.
        if (!p.shown) continue;
        const Rect over = engine::ViewOnScreen(*camera, *p.canvas)->pixels;
        // Taking the site's own place away cancels the camera's glide: a label that simply travels
        // with its site keeps the same offset.
        const Vec2 offset{p.view.pixels.x - over.x, p.view.pixels.y - over.y};
        moved += offset != Vec2{};
        // The first sighting is entered as if it had hopped 10 frames before the walk, so a first
        // hop passes at whatever step it comes. After a hop at step 20, one at 25 fails and one at
        // 30 passes.
        auto [it, first] = last.try_emplace(p.canvas, offset, -kSettled);
        if (first) continue;
        const Vec2 d{offset.x - it->second.first.x, offset.y - it->second.first.y};
        // The change is measured against the last frame the label was shown in, so a slow slide
        // along an edge does not count, however far it goes in the end.
        if (std::abs(d.x) + std::abs(d.y) > kHop) {
          EXPECT_GE(step - it->second.second, kSettled)
              << p.canvas->gameObject().parent()->name() << " hopped back at step " << step;
          it->second.second = step;
        }
        it->second.first = offset;
      }
    }
    // More than one moved label a frame on average; with fewer, the check for hops would have
    // little to look at.
    EXPECT_GT(moved, kSteps) << "the walk passes labels that have to make room";
  }
}

}  // namespace
}  // namespace fairground
