// A HUD-sized screen canvas (about 250 widgets: the joystick's free-screen area, ten panels of
// five rows with an icon, a labelled button and a text) and what touches and drawing cost on it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;

constexpr Vec2 kScreen{1080, 1920};

struct Pad : Component, PointerHandler {
  int drags = 0;
  void OnDrag(const PointerEvent&) override { ++drags; }
};

struct Hud {
  Engine engine;
  PointerRouter router{engine};
  Canvas* canvas;
  Pad* pad;
  int clicks = 0;

  Hud() {
    GameObject& root = engine.CreateObject("Canvas");
    canvas = &root.AddComponent<Canvas>();
    GameObject& area = engine.CreateObject("joystickArea", &root);
    area.AddComponent<RectTransform>().Stretch();
    area.AddComponent<Image>().color = Color::Clear();
    pad = &area.AddComponent<Pad>();
    for (int p = 0; p < 10; ++p) {
      GameObject& panel = engine.CreateObject("panel" + std::to_string(p), &root);
      panel.AddComponent<RectTransform>(Vec2{1000, 170}, Vec2{0, 800.0f - 170.0f * p});
      panel.AddComponent<Image>("panel");
      for (int r = 0; r < 5; ++r) {
        const float x = -400.0f + 200.0f * r;
        GameObject& icon = engine.CreateObject("icon", &panel);
        icon.AddComponent<RectTransform>(Vec2{60, 60}, Vec2{x - 50, 30});
        icon.AddComponent<Image>("icon");
        GameObject& btn = engine.CreateObject("btn", &panel);
        btn.AddComponent<RectTransform>(Vec2{120, 60}, Vec2{x + 30, -30});
        btn.AddComponent<Image>("button");
        btn.AddComponent<Button>().onClick.AddListener([this] { ++clicks; });
        GameObject& label = engine.CreateObject("label", &btn);
        label.AddComponent<RectTransform>().Stretch();
        label.AddComponent<Text>("Upgrade").raycastTarget = false;
        GameObject& text = engine.CreateObject("text", &panel);
        text.AddComponent<RectTransform>(Vec2{80, 40}, Vec2{x + 30, 40});
        text.AddComponent<Text>("$120");
      }
    }
  }
};

// The worst case for a raycast: the point lies under nothing but the joystick's area, so every
// graphic is placed and tested.
void BM_UiRaycast_FreeScreen(benchmark::State& state) {
  Hud hud;
  for (auto _ : state) benchmark::DoNotOptimize(hud.router.IsOverWidget({5, 5}, kScreen));
}
BENCHMARK(BM_UiRaycast_FreeScreen);

// Down and up on a button of the last panel: two raycasts and the click.
void BM_UiTapButton(benchmark::State& state) {
  Hud hud;
  const Vec2 at{540 - 370, 960 + 800 - 170 * 9 - 30};
  for (auto _ : state) {
    hud.router.PointerDown(at, kScreen);
    hud.router.PointerUp(at, kScreen);
  }
  if (hud.clicks != static_cast<int>(state.iterations())) state.SkipWithError("missed the button");
}
BENCHMARK(BM_UiTapButton);

// The joystick held and dragged: what a frame of steering costs (no raycast).
void BM_UiJoystickDrag(benchmark::State& state) {
  Hud hud;
  hud.router.PointerDown({5, 5}, kScreen);
  float x = 5;
  for (auto _ : state) hud.router.PointerMove({x += 0.01f, 5}, kScreen);
  benchmark::DoNotOptimize(hud.pad->drags);
}
BENCHMARK(BM_UiJoystickDrag);

// The front end's draw list for one frame.
void BM_UiCollectGraphics(benchmark::State& state) {
  Hud hud;
  std::vector<GraphicPlacement> list;
  for (auto _ : state) {
    list.clear();
    hud.canvas->CollectGraphics(kScreen, list);
    benchmark::DoNotOptimize(list.data());
  }
  state.counters["graphics"] = static_cast<double>(list.size());
}
BENCHMARK(BM_UiCollectGraphics);

}  // namespace
