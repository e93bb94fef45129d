// The render and audio calls game code makes many times a frame: projecting world panels to the
// screen, finding the main camera, reading material properties, world bounds, and starting
// one-shot sounds; plus synthesising a clip, which happens a dozen times at start-up.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynthesis.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace {

using namespace engine;

// A camera two levels deep, as the follow camera sits under its rig.
Camera& RiggedCamera(Engine& e) {
  GameObject& rig = e.CreateObject("rig");
  rig.transform().SetPosition({3, 0, -4});
  rig.transform().SetEulerAngles({0, 30, 0});
  GameObject& arm = e.CreateObject("arm", &rig);
  arm.transform().SetLocalPosition({0, 8, -6});
  GameObject& cam = e.CreateObject("camera", &arm);
  cam.transform().SetLocalEulerAngles({40, 0, 0});
  cam.SetTag("MainCamera");
  return cam.AddComponent<Camera>();
}

void BM_CameraWorldToScreenPoint(benchmark::State& state) {
  Engine e;
  Camera& cam = RiggedCamera(e);
  Vec3 p{1, 0, 2};
  for (auto _ : state) {
    benchmark::DoNotOptimize(cam.WorldToScreenPoint(p));
    p.x += 1e-4f;
  }
}
BENCHMARK(BM_CameraWorldToScreenPoint);

// A park-sized scene: 2,000 objects, a couple of other cameras enabled before the main one.
void BM_CameraMain(benchmark::State& state) {
  Engine e;
  for (int i = 0; i < 2000; ++i) e.CreateObject("prop " + std::to_string(i));
  e.CreateObject("minimap").AddComponent<Camera>();
  e.CreateObject("portrait").AddComponent<Camera>();
  RiggedCamera(e);
  for (auto _ : state) benchmark::DoNotOptimize(Camera::main());
}
BENCHMARK(BM_CameraMain);

void BM_MaterialGetFloat(benchmark::State& state) {
  auto m = Material::Create("Ride");
  for (const char* name : {"_Glossiness", "_Metallic", "_Cutoff", "_Bump", "_Rim", "_Fill"})
    m->SetFloat(name, 0.5f);
  for (auto _ : state) benchmark::DoNotOptimize(m->GetFloat("_Fill"));
}
BENCHMARK(BM_MaterialGetFloat);

void BM_MeshRendererBounds(benchmark::State& state) {
  Engine e;
  GameObject& ride = e.CreateObject("ride");
  ride.transform().SetLocalScale({2, 2, 2});
  GameObject& arm = e.CreateObject("arm", &ride);
  arm.transform().SetLocalEulerAngles({0, 45, 0});
  GameObject& seat = e.CreateObject("seat", &arm);
  seat.transform().SetLocalPosition({1, 2, 0});
  auto& r = seat.AddComponent<MeshRenderer>(MeshKind::Capsule);
  for (auto _ : state) benchmark::DoNotOptimize(r.bounds());
}
BENCHMARK(BM_MeshRendererBounds);

// A zero-length clip ends at once, so the source never piles up voices across iterations.
void BM_AudioSourcePlayOneShot(benchmark::State& state) {
  Engine e;
  auto click = std::make_shared<const AudioClip>("tap", 0.0f);
  auto& source = e.CreateObject("ui").AddComponent<AudioSource>();
  for (auto _ : state) {
    source.PlayOneShot(click);
    benchmark::DoNotOptimize(source.isPlaying());
  }
}
BENCHMARK(BM_AudioSourcePlayOneShot);

void BM_SynthesizeChirp(benchmark::State& state) {
  const ClipRecipe recipe = ClipRecipe::Chirp(400, 1200, 0.3f, Waveform::Triangle);
  for (auto _ : state) benchmark::DoNotOptimize(SynthesizeClip("upgrade", recipe));
}
BENCHMARK(BM_SynthesizeChirp)->Unit(benchmark::kMicrosecond);

}  // namespace
