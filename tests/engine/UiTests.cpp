// The widget layer: rectangles laid out from anchors, touches routed to the topmost widget that
// catches them, and the rules of buttons, toggles and sliders.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRegistry.h"

using namespace engine;

namespace {

// At this size the canvas scale factor is 1 (ScreenCanvasScalesWithTheScreen pins that), so most
// tests can use one set of numbers for both screen pixels and canvas units.
constexpr Vec2 kScreen{1080, 1920};
constexpr Vec2 kCenter{540, 960};

// Rounds to whole units so that positions can be compared as strings without float noise; halves
// round away from zero, so 0.5 prints as 1.
std::string Fmt(Vec2 v) {
  return std::to_string(static_cast<int>(std::lround(v.x))) + "," +
         std::to_string(static_cast<int>(std::lround(v.y)));
}

void ExpectRect(const Rect& got, const Rect& want) {
  EXPECT_NEAR(got.x, want.x, 1e-3f);
  EXPECT_NEAR(got.y, want.y, 1e-3f);
  EXPECT_NEAR(got.width, want.width, 1e-3f);
  EXPECT_NEAR(got.height, want.height, 1e-3f);
}

// Returns the new rectangle so that a caller can go straight on to ScreenRect. Adds the
// RectTransform itself, so pass an object that has none yet.
RectTransform& Fill(GameObject& o) {
  auto& rt = o.AddComponent<RectTransform>();
  rt.Stretch();
  return rt;
}

// Stands in for the on-screen joystick: writes down what it hears, with canvas positions.
class PadRecorder : public Component, public PointerHandler {
 public:
  std::vector<std::string> log;
  // Records canvas units, not pixels: on a half-size screen a press at pixel 50,50 is logged as
  // "down 100,100".
  void OnPointerDown(const PointerEvent& e) override {
    log.push_back("down " + Fmt(e.canvasPosition));
  }
  void OnDrag(const PointerEvent& e) override {
    // The delta after the "d" stays in screen pixels while the position is in canvas units, so the
    // two numbers differ in scale unless the canvas factor is 1.
    log.push_back("drag " + Fmt(e.canvasPosition) + " d" + Fmt(e.delta));
  }
  void OnPointerUp(const PointerEvent& e) override { log.push_back("up " + Fmt(e.canvasPosition)); }
  void OnPointerClick(const PointerEvent&) override { log.push_back("click"); }
  // Hands over the log and leaves it empty, so each check sees just the events since the previous
  // Take.
  std::vector<std::string> Take() { return std::exchange(log, {}); }
};

// A HUD in miniature, in draw order: the joystick's transparent full-screen area, a 200x100
// button in the middle, and the "bg" blocker that panels put over everything (off at first).
struct Hud {
  // Must stay declared before the router, which is built from it: members are initialised in
  // declaration order and destroyed in reverse.
  Engine engine;
  PointerRouter router{engine};
  // The pointers from here to bg refer to objects the engine created; this struct does not own or
  // free them.
  GameObject* canvasObject;
  Canvas* canvas;
  PadRecorder* pad;
  Button* button;
  Image* bg;
  int clicks = 0;

  // Siblings created later are drawn, and hit, above earlier ones, so the order of creation here
  // is what the routing tests depend on: area, then button, then blocker.
  Hud() {
    canvasObject = &engine.CreateObject("Canvas");
    canvas = &canvasObject->AddComponent<Canvas>();
    GameObject& area = engine.CreateObject("joystickArea", canvasObject);
    Fill(area);
    // Full transparency does not stop the image from catching touches; the joystick needs it as
    // its hit area.
    area.AddComponent<Image>().color = Color::Clear();
    pad = &area.AddComponent<PadRecorder>();
    GameObject& b = engine.CreateObject("refillBtn", canvasObject);
    // Size first, then the offset from the centre of the canvas: the button covers x 440 to 640
    // and y 910 to 1010.
    b.AddComponent<RectTransform>(Vec2{200, 100}, Vec2{});
    b.AddComponent<Image>("button");
    button = &b.AddComponent<Button>();
    // The listener keeps a pointer to this Hud, so a Hud must not be copied or moved once built.
    button->onClick.AddListener([this] { ++clicks; });
    GameObject& blocker = engine.CreateObject("bg", canvasObject);
    Fill(blocker);
    bg = &blocker.AddComponent<Image>();
    bg->color = {0, 0, 0, 0.5f};
    // Left active, the full-screen blocker would take each tap meant for the button; tests that
    // need it switch it on.
    blocker.SetActive(false);
  }
  // Press and release at the same point with the default pointer id, which is what a click on one
  // widget requires.
  void Tap(Vec2 at, Vec2 screen = kScreen) {
    router.PointerDown(at, screen);
    router.PointerUp(at, screen);
  }
};

}  // namespace

// ---------------------------------------------------------------- layout

TEST(UiLayout, RectFromAnchorsPivotAndSizeInsideAParent) {
  // The parent: a 400x300 panel centred on the canvas, so its rectangle is (340, 810)-(740, 1110).
  struct Case {
    const char* name;
    // The anchors pick a box in the parent, sizeDelta is added to that box's size, and the pivot
    // marks the point of the child that position moves. For "top-right, inset" the anchor point is
    // (740, 1110), the offset gives (730, 1100), and a pivot of (1, 1) puts the 80x40 box at (650,
    // 1060).
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    float scale, rollDegrees;
    // The axis-aligned bounds after scale and roll, with x and y at the lower-left corner. A
    // 100x50 box rolled 90 degrees about its centre (540, 960) becomes 50x100 starting at (515,
    // 910).
    Rect want;
  };
  // clang-format off
  const Case cases[] = {
    // name                 anchorMin   anchorMax   pivot       position   sizeDelta  scale roll
    {"stretch",             {0, 0},     {1, 1},     {.5f, .5f}, {},        {},         1, 0,
     {340, 810, 400, 300}},
    {"stretch, margin",     {0, 0},     {1, 1},     {.5f, .5f}, {},        {-20, -40}, 1, 0,
     {350, 830, 380, 260}},
    {"stretch, margin, pivot in a corner",
                            {0, 0},     {1, 1},     {0, 0},     {},        {-20, -40}, 1, 0,
     {340, 810, 380, 260}},
    {"centred box moved",   {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {10, -20}, {100, 50},  1, 0,
     {500, 915, 100, 50}},
    {"top-right, inset",    {1, 1},     {1, 1},     {1, 1},     {-10, -10}, {80, 40},  1, 0,
     {650, 1060, 80, 40}},
    {"bottom-left, inset",  {0, 0},     {0, 0},     {0, 0},     {5, 5},    {50, 50},   1, 0,
     {345, 815, 50, 50}},
    {"bar along the top",   {0, 1},     {1, 1},     {.5f, 1},   {},        {0, 60},    1, 0,
     {340, 1050, 400, 60}},
    {"corner pivot on a centre anchor",
                            {.5f, .5f}, {.5f, .5f}, {0, 1},     {},        {100, 50},  1, 0,
     {540, 910, 100, 50}},
    {"scaled about the pivot",
                            {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {},        {100, 50},  2, 0,
     {440, 910, 200, 100}},
    {"quarter turn swaps the bounds",
                            {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {},        {100, 50},  1, 90,
     {515, 910, 50, 100}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    GameObject& canvas = engine.CreateObject("Canvas");
    // The canvas object gets no RectTransform: its area comes from the size handed to ScreenRect,
    // which is why the panel is centred on (540, 960).
    canvas.AddComponent<Canvas>();
    GameObject& panel = engine.CreateObject("panel", &canvas);
    panel.AddComponent<RectTransform>(Vec2{400, 300}, Vec2{});
    GameObject& child = engine.CreateObject("child", &panel);
    auto& rt = child.AddComponent<RectTransform>();
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.anchoredPosition = c.position;
    rt.sizeDelta = c.sizeDelta;
    child.transform().SetLocalScale({c.scale, c.scale, 1});
    child.transform().SetLocalEulerAngles({0, 0, c.rollDegrees});
    ExpectRect(rt.ScreenRect(kScreen), c.want);
  }
}

// The halved panel covers (440, 885) to (640, 1035), and the stretched child fills exactly that.
// The badge's offset shrinks along with its size: its top-right corner sits 10 rather than 20 left
// of the panel's, at (630, 1035), and its 40x40 box becomes 20x20.
TEST(UiLayout, ParentScaleCarriesOffsetsAndPlainObjectsArePassedThrough) {
  Engine engine;
  GameObject& canvas = engine.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  GameObject& panel = engine.CreateObject("panel", &canvas);
  panel.AddComponent<RectTransform>(Vec2{400, 300}, Vec2{});
  panel.transform().SetLocalScale({0.5f, 0.5f, 1});
  // A grouping object without a rectangle: its own scale is not part of the layout.
  GameObject& group = engine.CreateObject("group", &panel);
  // If this scale leaked into the layout, the fill and the badge below would come out three times
  // too large.
  group.transform().SetLocalScale({3, 3, 3});
  GameObject& fill = engine.CreateObject("fill", &group);
  ExpectRect(Fill(fill).ScreenRect(kScreen), {440, 885, 200, 150});
  GameObject& badge = engine.CreateObject("badge", &group);
  auto& rt = badge.AddComponent<RectTransform>(Vec2{40, 40}, Vec2{-20, 0});
  rt.anchorMin = rt.anchorMax = rt.pivot = {1, 1};
  ExpectRect(rt.ScreenRect(kScreen), {610, 1015, 20, 20});
}

// A match of 0 follows the width (1920 / 1080 = 16/9) and 1 follows the height (1080 / 1920 =
// 0.5625). Halfway is the geometric mean, sqrt(16/9 * 0.5625) = 1, where a plain average would
// give about 1.17. A screen with a zero side falls back to 1.
TEST(UiLayout, ScreenCanvasScalesWithTheScreen) {
  struct Case {
    Vec2 screen;
    float match, wantScale;
  };
  const Case cases[] = {
      {{1080, 1920}, 0.5f, 1},    {{540, 960}, 0.5f, 0.5f}, {{1920, 1080}, 0, 16.0f / 9},
      {{1920, 1080}, 1, 0.5625f}, {{1920, 1080}, 0.5f, 1},  {{0, 1080}, 0.5f, 1},
  };
  Engine engine;
  auto& canvas = engine.CreateObject("Canvas").AddComponent<Canvas>();
  for (const Case& c : cases) {
    SCOPED_TRACE(Fmt(c.screen) + " match " + std::to_string(c.match));
    canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas.ScaleFactor(c.screen), c.wantScale, 1e-4f);
  }
}

TEST(UiLayout, TheUiScaleGrowsScreenCanvasesAndTouchesFollow) {
  // The 200x100 button in the middle of a 1080x1920 screen, at the fit and at 1.5 times it: it
  // covers 300x150 screen pixels, and a tap 120 px right of the centre now lands on it.
  Hud hud;
  auto& registry = hud.engine.GetSystem<UiRegistry>();
  // 120 px from the centre lies between the button's half widths at the different scales: 100 px
  // at 1, 150 px at 1.5 and 50 px at 0.5. Only the middle one reaches the tap.
  const Vec2 nearEdge{kCenter.x + 120, kCenter.y};
  struct Case {
    float scale;
    Vec2 buttonPixels;
    int clicksAtEdge;
  };
  const Case cases[] = {{1, {200, 100}, 0}, {1.5f, {300, 150}, 1}, {0.5f, {100, 50}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    registry.SetUiScale(c.scale);
    EXPECT_FLOAT_EQ(hud.canvas->ScaleFactor(kScreen), c.scale);
    // The canvas shrinks in its own units as the scale grows: at 1.5 the 1080x1920 screen is
    // 720x1280 units.
    const Vec2 canvasSize = hud.canvas->CanvasSize(kScreen);
    EXPECT_FLOAT_EQ(canvasSize.x, kScreen.x / c.scale) << "anchored widgets still reach the edges";
    // Laid out in canvas units, hence the multiplication by the scale below to get back to pixels.
    const Rect r = hud.button->gameObject().GetComponent<RectTransform>()->ScreenRect(canvasSize);
    EXPECT_NEAR(r.width * c.scale, c.buttonPixels.x, 1e-3f);
    EXPECT_NEAR(r.height * c.scale, c.buttonPixels.y, 1e-3f);
    // The same Hud serves all the cases, so the count from the previous scale has to be dropped.
    hud.clicks = 0;
    hud.Tap(nearEdge);
    EXPECT_EQ(hud.clicks, c.clicksAtEdge);
  }
  // Zero and NaN must leave the scale as it was. The 0.5 expected below is the scale of the last
  // case in the table, so reordering the cases changes it.
  registry.SetUiScale(0);
  registry.SetUiScale(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(registry.uiScale(), 0.5f) << "nonsense is ignored";
  auto& world = hud.engine.CreateObject("Tag").AddComponent<Canvas>(RenderMode::WorldSpace);
  EXPECT_EQ(world.ScaleFactor(kScreen), 1) << "world canvases keep their size";
}

// ---------------------------------------------------------------- routing

TEST(UiRouting, TopmostCatcherTakesTheTap) {
  struct Case {
    const char* name;
    // Runs on a fresh Hud before the tap, so a case cannot affect the next one.
    std::function<void(Hud&)> setup;
    bool buttonClicked;
  };
  const Case cases[] = {
      {"nothing over the button", [](Hud&) {}, true},
      {"bg blocker swallows it", [](Hud& h) { h.bg->gameObject().SetActive(true); }, false},
      {"bg that is not a raycast target lets it through",
       [](Hud& h) {
         h.bg->gameObject().SetActive(true);
         h.bg->raycastTarget = false;
       },
       true},
      {"disabled bg image lets it through",
       [](Hud& h) {
         h.bg->gameObject().SetActive(true);
         h.bg->SetEnabled(false);
       },
       true},
      {"bg under a group that does not block lets it through",
       [](Hud& h) {
         h.bg->gameObject().SetActive(true);
         // The group sits on the same object as the image, which shows that a group governs its
         // own object and not just its children.
         h.bg->gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
       },
       true},
      {"bg moved below the button is covered by it",
       [](Hud& h) {
         h.bg->gameObject().SetActive(true);
         // Children are drawn after their parent but before the parent's next sibling, so under
         // the joystick area the blocker ends up below the button while still covering the screen.
         h.bg->gameObject().SetParent(&h.pad->gameObject());
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Hud hud;
    c.setup(hud);
    hud.Tap(kCenter);
    EXPECT_EQ(hud.clicks, c.buttonClicked ? 1 : 0);
    EXPECT_TRUE(hud.pad->Take().empty()) << "the joystick lies under both";
    // Holds in every case, whoever took the tap, because the joystick's area spans the screen
    // beneath the other widgets.
    EXPECT_TRUE(hud.router.IsOverWidget(kCenter));
  }
}

TEST(UiRouting, FreeScreenPressDrivesTheJoystickOnAHalfSizeScreen) {
  Hud hud;
  const Vec2 half{540, 960};  // canvas units are twice the screen pixels here
  hud.router.PointerDown({50, 50}, half);
  // Moves 30,-10 in pixels, which is 60,-20 in canvas units: the log shows the position 160,80 in
  // units but the delta in pixels. The drag does not cost the pad its click, since the release is
  // still over it.
  hud.router.PointerMove({80, 40}, half);
  hud.router.PointerUp({80, 40}, half);
  EXPECT_EQ(hud.pad->Take(), (std::vector<std::string>{"down 100,100", "drag 160,80 d30,-10",
                                                       "up 160,80", "click"}));
  hud.Tap({270, 480}, half);
  EXPECT_EQ(hud.clicks, 1) << "the button sits in the middle of any screen";

  // Losing focus mid-drag ends the press without a click.
  hud.router.PointerDown({50, 50}, half);
  // The up event is sent at the last known position, so the joystick can let go, but no click
  // follows it.
  hud.router.CancelAll();
  EXPECT_EQ(hud.pad->Take(), (std::vector<std::string>{"down 100,100", "up 100,100"}));
  EXPECT_FALSE(hud.router.IsPressed());

  // With the joystick's area gone the free screen catches nothing.
  hud.pad->gameObject().SetActive(false);
  EXPECT_FALSE(hud.router.IsOverWidget({50, 50}, half));
}

TEST(UiRouting, ClickNeedsDownAndUpOnTheSameButton) {
  Hud hud;
  const Vec2 outside{100, 100};
  hud.router.PointerDown(kCenter, kScreen);
  EXPECT_TRUE(hud.button->isPressed());
  // The button keeps the press even though the pointer is now over the joystick; that is why the
  // pad's log stays empty and the release still clears isPressed.
  hud.router.PointerMove(outside, kScreen);
  hud.router.PointerUp(outside, kScreen);
  EXPECT_FALSE(hud.button->isPressed());
  EXPECT_EQ(hud.clicks, 0) << "slid off the button";
  EXPECT_TRUE(hud.pad->Take().empty()) << "the press stays with the button";

  // The mirror case: the pad took the press, so it also receives the release at 540,960 over the
  // button, but neither widget gets a click.
  hud.router.PointerDown(outside, kScreen);
  hud.router.PointerUp(kCenter, kScreen);
  EXPECT_EQ(hud.clicks, 0) << "came up on the button after going down on the joystick";
  EXPECT_EQ(hud.pad->Take(), (std::vector<std::string>{"down 100,100", "up 540,960"}));

  // A label inside the button passes its taps up to the button.
  GameObject& label = hud.engine.CreateObject("refillTextOnButton", &hud.button->gameObject());
  Fill(label);
  label.AddComponent<Text>("Refill");
  // A point near the button's corner, (630, 1000), still inside both the button and the label that
  // fills it. The label is the topmost graphic there but handles no taps itself.
  hud.Tap(kCenter + Vec2{90, 40});
  EXPECT_EQ(hud.clicks, 1);

  // Two fingers: one holds the joystick while the other taps the button.
  hud.router.PointerDown(outside, kScreen, 0);
  hud.router.PointerDown(kCenter, kScreen, 1);
  hud.router.PointerUp(kCenter, kScreen, 1);
  hud.router.PointerMove({120, 100}, kScreen, 0);
  EXPECT_EQ(hud.clicks, 2);
  EXPECT_EQ(hud.router.pressedObject(0), &hud.pad->gameObject());
  EXPECT_EQ(hud.pad->Take(), (std::vector<std::string>{"down 100,100", "drag 120,100 d20,0"}));
}

TEST(UiRouting, HigherSortOrderCanvasIsOnTopWhateverTheCreationOrder) {
  Hud hud;
  GameObject& popupCanvas = hud.engine.CreateObject("PopupCanvas");
  // The HUD's canvas keeps its default order, which lies above -1 and below the 1 set later.
  auto& popup = popupCanvas.AddComponent<Canvas>(RenderMode::ScreenSpace, -1);
  GameObject& cover = hud.engine.CreateObject("cover", &popupCanvas);
  Fill(cover);
  cover.AddComponent<Image>();

  hud.Tap(kCenter);
  EXPECT_EQ(hud.clicks, 1) << "created later but sorted below";
  // The order is looked up at the time of a tap, so writing the field is enough to restack a
  // canvas. The cover has no handler, yet it still stops the tap from reaching the HUD beneath.
  popup.sortOrder = 1;
  hud.Tap(kCenter);
  EXPECT_EQ(hud.clicks, 1) << "now above the HUD";
  EXPECT_EQ(hud.router.Raycast(kCenter, kScreen).graphic, cover.GetComponent<Image>());
  popup.SetEnabled(false);
  hud.Tap(kCenter);
  EXPECT_EQ(hud.clicks, 2) << "a disabled canvas hides its widgets";
}

TEST(UiRouting, WorldCanvasButtonsAreHitThroughTheMainCamera) {
  Engine engine;
  PointerRouter router{engine};
  GameObject& cam = engine.CreateObject("Main Camera");
  // The tag is what marks this camera as the main one that the router casts world canvases
  // through.
  cam.SetTag("MainCamera");
  cam.AddComponent<Camera>();  // at the origin, looking along +Z, 1080x1920

  // A 2x1 m panel (200x100 canvas units at 1 cm each) 10 m ahead, with a button filling it.
  auto makePanel = [&](const char* name, float z, int order, int* clicks) {
    GameObject& c = engine.CreateObject(name);
    c.AddComponent<Canvas>(RenderMode::WorldSpace, order);
    c.AddComponent<RectTransform>(Vec2{200, 100}, Vec2{});
    c.transform().SetLocalPosition({0, 0, z});
    c.transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    GameObject& b = engine.CreateObject("unlockBtn", &c);
    Fill(b);
    b.AddComponent<Image>();
    // Captures the pointer by value: the parameter is gone by the time a tap runs the listener, so
    // a reference to it would dangle. The counters themselves live until the end of the test.
    b.AddComponent<Button>().onClick.AddListener([clicks] { ++*clicks; });
    return &c;
  };
  int far = 0, near = 0;
  makePanel("farPanel", 10, 0, &far);
  auto tap = [&](Vec2 at) {
    router.PointerDown(at, kScreen);
    router.PointerUp(at, kScreen);
  };
  tap(kCenter);
  EXPECT_EQ(far, 1);
  tap(kCenter + Vec2{300, 0});  // about 1.8 m to the right at that depth: off the panel
  EXPECT_EQ(far, 1);

  GameObject* nearPanel = makePanel("nearPanel", 5, 0, &near);
  tap(kCenter);
  EXPECT_EQ(near, 1) << "same sort order: the nearer panel is on top";
  // Puts the nearer panel below the far one, which has order 0, so distance no longer decides.
  nearPanel->GetComponent<Canvas>()->sortOrder = -1;
  tap(kCenter);
  EXPECT_EQ(far, 2) << "sort order comes before distance";
  // Order 1 would make this panel win if it could be hit at all, so a click on the far one proves
  // that it was ruled out for lying behind the camera.
  nearPanel->transform().SetLocalPosition({0, 0, -5});
  nearPanel->GetComponent<Canvas>()->sortOrder = 1;
  tap(kCenter);
  EXPECT_EQ(far, 3) << "a panel behind the camera is never hit";
}

// ---------------------------------------------------------------- buttons

TEST(UiButton, ClickOnlyWhenItTakesTaps) {
  struct Case {
    const char* name;
    std::function<void(Button&)> setup;
    // Expected both from a tap through the router and from ClickButton, so the direct call cannot
    // get past a switched-off button.
    bool clicks;
  };
  const Case cases[] = {
      {"ready", [](Button&) {}, true},
      {"not interactable", [](Button& b) { b.interactable = false; }, false},
      {"component disabled", [](Button& b) { b.SetEnabled(false); }, false},
      {"object inactive", [](Button& b) { b.gameObject().SetActive(false); }, false},
      {"group above not interactable",
       [](Button& b) { b.gameObject().parent()->AddComponent<CanvasGroup>().interactable = false; },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Hud hud;
    c.setup(*hud.button);
    hud.Tap(kCenter);
    EXPECT_EQ(hud.clicks, c.clicks ? 1 : 0) << "tapped";
    // Returns whether the click went through, and adds a second count on top of the tap's, hence
    // the 2 below.
    EXPECT_EQ(PointerRouter::ClickButton(hud.button->gameObject()), c.clicks);
    EXPECT_EQ(hud.clicks, c.clicks ? 2 : 0) << "pressed by name";
  }
}

// The interactable flag stops the click but not the hit test: the button's image still catches the
// press, so it does not fall through to the joystick.
TEST(UiButton, NonInteractableButtonStillSwallowsTheTap) {
  Hud hud;
  hud.button->interactable = false;
  hud.Tap(kCenter);
  EXPECT_EQ(hud.clicks, 0);
  EXPECT_TRUE(hud.pad->Take().empty()) << "the joystick under it hears nothing";
  EXPECT_FALSE(hud.button->isPressed());
}

TEST(UiButton, ListenersAreClearedAndReAdded) {
  Hud hud;
  std::vector<std::string> heard;
  Button& b = *hud.button;
  b.onClick.RemoveAllListeners();
  b.onClick.AddListener([&] { heard.push_back("refill"); });
  // AddListener returns an id, which is the way to remove one listener and leave the others in
  // place.
  const int ad = b.onClick.AddListener([&] { heard.push_back("advert"); });
  ASSERT_TRUE(b.Click());
  EXPECT_EQ(heard, (std::vector<std::string>{"refill", "advert"}));
  b.onClick.RemoveListener(ad);
  heard.clear();
  b.Click();
  EXPECT_EQ(heard, (std::vector<std::string>{"refill"}));

  // A listener that rebinds its own button (a panel switching a button to its next action):
  // the listeners that were there finish this click, the new one answers the next.
  b.onClick.RemoveAllListeners();
  b.onClick.AddListener([&] {
    heard.push_back("open");
    // Clears "sound" as well as this listener. The first click still runs both, since it finishes
    // with the listeners it started with, and the second finds only "close": open, sound, close.
    b.onClick.RemoveAllListeners();
    b.onClick.AddListener([&] { heard.push_back("close"); });
  });
  b.onClick.AddListener([&] { heard.push_back("sound"); });
  heard.clear();
  b.Click();
  b.Click();
  EXPECT_EQ(heard, (std::vector<std::string>{"open", "sound", "close"}));
  EXPECT_EQ(hud.clicks, 0) << "the fixture's listener was cleared first";
}

TEST(UiButton, CopiedTemplateButtonCallsItsOwnCopyOfTheTarget) {
  // A component whose method can be called by name. A name plus a target component can be pointed
  // at another instance when the button is copied, which an opaque lambda does not allow.
  struct Panel : Component {
    int closed = 0;
    void Close() { ++closed; }
    bool CallOperation(std::string_view name, bool probeOnly) override {
      static constexpr NamedOperation<Panel> ops[] = {{"Close", &Panel::Close}};
      return DispatchOperation(this, name, ops, probeOnly);
    }
  };
  Engine engine;
  int plain = 0;
  GameObject& tmpl = engine.CreateTemplate("giftCashUI");
  auto& panel = tmpl.AddComponent<Panel>();
  GameObject& close = engine.CreateObject("closeBtn", &tmpl);
  auto& button = close.AddComponent<Button>();
  button.AddOperationListener(panel, "Close");
  // The copied lambda still refers to this same counter, so the 1 expected at the end is the
  // single click on the copy's button.
  button.onClick.AddListener([&] { ++plain; });

  // Copying points the operation listener at the Panel on the copy; if it kept the original
  // target, the template's count would go up instead.
  GameObject& copy = engine.Instantiate(tmpl);
  ASSERT_TRUE(PointerRouter::ClickButton(*copy.FindChild("closeBtn")));
  EXPECT_EQ(copy.GetComponent<Panel>()->closed, 1);
  EXPECT_EQ(panel.closed, 0) << "the template's panel is not the copy's";
  EXPECT_EQ(plain, 1) << "plain listeners come along too";
}

// ---------------------------------------------------------------- toggles and sliders

TEST(UiToggle, TapFlipsItAndListenersHearOnlyChanges) {
  Hud hud;
  GameObject& o = hud.engine.CreateObject("soundToggle", hud.canvasObject);
  // Centred at (540, 1260) and 100 units high, clear of the button, which ends at y 1010.
  o.AddComponent<RectTransform>(Vec2{100, 100}, Vec2{0, 300});
  o.AddComponent<Image>();
  auto& toggle = o.AddComponent<Toggle>(true);
  std::vector<bool> heard;
  toggle.onValueChanged.AddListener([&](bool on) { heard.push_back(on); });

  // Starting from on, the two taps give false and then true. SetIsOn(true) changes nothing and
  // stays quiet, the next call turns it off silently, and the last tap is refused, so two values
  // are heard and the toggle ends off.
  hud.Tap(kCenter + Vec2{0, 300});
  hud.Tap(kCenter + Vec2{0, 300});
  toggle.SetIsOn(true);
  toggle.SetIsOnWithoutNotify(false);
  toggle.interactable = false;
  hud.Tap(kCenter + Vec2{0, 300});
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));
  EXPECT_FALSE(toggle.isOn());
}

TEST(UiSlider, ValueStaysInRangeAndWholeWhenAsked) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    // The bounds may come in either order: 10 and 0 act as the range 0 to 10, so 12 is clamped to
    // 10 while 4 is kept. NaN ends up at the minimum.
    float min, max;
    bool whole;
    float set, want;
  };
  // clang-format off
  const Case cases[] = {
    {0, 1, false, 1.5f, 1},
    {0, 1, false, -2, 0},
    {0, 1, false, nan, 0},
    {0, 10, true, 3.4f, 3},
    {0, 10, true, 3.6f, 4},
    {0.5f, 3.5f, true, 3.6f, 3},     // rounding up leaves the range: the top whole value
    {0.2f, 0.8f, true, 0.5f, 0.2f},  // no whole value in range: the minimum
    {10, 0, false, 12, 10},          // a range given backwards
    {10, 0, false, 4, 4},
  };
  // clang-format on
  Engine engine;
  auto& slider = engine.CreateObject("slider").AddComponent<Slider>();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max) + " set " +
                 std::to_string(c.set));
    // One slider serves all the cases, so the rounding rule and range have to be in place before
    // SetValue; whatever value the previous case left is overwritten then.
    slider.SetWholeNumbers(c.whole);
    slider.SetRange(c.min, c.max);
    slider.SetValue(c.set);
    EXPECT_FLOAT_EQ(slider.value(), c.want);
  }
}

TEST(UiSlider, ListenersHearChangesFromCodeRangeAndDrag) {
  Hud hud;
  GameObject& o = hud.engine.CreateObject("volume", hud.canvasObject);
  o.AddComponent<RectTransform>(Vec2{400, 40}, Vec2{0, -400});  // track from x 340 to 740
  o.AddComponent<Image>();
  auto& slider = o.AddComponent<Slider>(0, 10, 8);
  std::vector<float> heard;
  slider.onValueChanged.AddListener([&](float v) { heard.push_back(v); });

  slider.SetValue(8);     // unchanged: quiet
  slider.SetRange(0, 5);  // clamps to 5
  // Moves the value from 5 to 2 without telling listeners, so the press below is a real change to
  // 1.
  slider.SetValueWithoutNotify(2);
  slider.SetWholeNumbers(true);  // 2 is whole already: quiet
  const float y = kCenter.y - 400;
  // The track is 400 wide from x 340, so (440 - 340) / 400 = 0.25 of the range 0 to 5. The press
  // alone sets the value, with no drag needed.
  hud.router.PointerDown({440, y}, kScreen);   // a quarter along: 1.25, rounded to 1
  // Off the slider's rectangle but still its drag, since the press began there. The release adds
  // no third value because nothing changes.
  hud.router.PointerMove({1000, y}, kScreen);  // past the end: 5
  hud.router.PointerUp({1000, y}, kScreen);
  EXPECT_EQ(heard, (std::vector<float>{5, 1, 5}));
  EXPECT_TRUE(hud.pad->Take().empty());
}

TEST(UiText, RegistryListenersHearRealChangesOnSceneTexts) {
  Engine engine;
  std::vector<std::string> heard;
  // Registered before the texts exist, so the result also shows that the initial "0" is not
  // reported as a change.
  engine.GetSystem<UiRegistry>().AddTextListener([&](const Text& t) { heard.push_back(t.text()); });
  auto& cash = engine.CreateObject("cashText").AddComponent<Text>("0");
  auto& tmplText = engine.CreateTemplate("note").AddComponent<Text>("");
  cash.SetText("120");
  // Setting the same text again is not a change, so "120" is heard once. The template's text does
  // change below, but it is not part of a scene and stays unheard.
  cash.SetText("120");
  tmplText.SetText("+5");
  EXPECT_EQ(heard, (std::vector<std::string>{"120"}));
}
