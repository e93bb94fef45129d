// A busy screen of tweens: 1,000 running at once (cash bricks flying, panels easing, the HUD
// shaking), stepped by the real frame loop. The frame is otherwise empty, so the figure is
// what the tween pass costs per frame.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"

namespace {

constexpr int kTweens = 1000;
constexpr double kFrame = 1.0 / 60.0;

// Ping-pong for ever, so the count stays at 1,000 however long the benchmark runs.
void BM_TweenFrame_1000Moves(benchmark::State& state) {
  engine::Engine e;
  for (int i = 0; i < kTweens; ++i) {
    engine::GameObject& o = e.CreateObject("brick" + std::to_string(i));
    engine::Tween::Move(o, {static_cast<float>(i), 2, 0}, 0.5f)
        .SetEase(engine::Ease::OutBack)
        .SetLoops(-1, engine::LoopType::PingPong);
  }
  for (auto _ : state) e.Step(kFrame);
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_TweenFrame_1000Moves);

void BM_TweenFrame_1000ValuesWithCallbacks(benchmark::State& state) {
  engine::Engine e;
  float sink = 0;
  engine::GameObject& owner = e.CreateObject("hud");
  for (int i = 0; i < kTweens; ++i) {
    engine::Tween::Value(owner, 0.0f, 1.0f, 0.3f, [&sink](float v) { sink += v; })
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Restart)
        .OnUpdate([&sink](float v) { sink -= v * 0.5f; });
  }
  for (auto _ : state) e.Step(kFrame);
  benchmark::DoNotOptimize(sink);
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_TweenFrame_1000ValuesWithCallbacks);

// The same frame without tweens, to read the pass's share off the two above.
void BM_TweenFrame_EmptyBaseline(benchmark::State& state) {
  engine::Engine e;
  for (int i = 0; i < kTweens; ++i) e.CreateObject("brick" + std::to_string(i));
  for (auto _ : state) e.Step(kFrame);
}
BENCHMARK(BM_TweenFrame_EmptyBaseline);

}  // namespace
