// Pins the render and audio models the front end draws and plays: camera maths between world and
// screen, copy-on-write materials, world bounds, particle restarts, audio source timing and what
// the output is told, and the synthesised clips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipSynthesis.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"

using namespace engine;

namespace {

// Frame counts below are read as seconds at this step: 60 frames are one second, 27 are 0.45 s.
constexpr double kFrame = 1.0 / 60.0;

void StepFrames(Engine& engine, int frames) {
  for (int i = 0; i < frames; ++i) engine.Step(kFrame);
}

// Used for failure messages and case labels. The output is bounded to 96 bytes, so extremely large
// components are cut short rather than written past the buffer.
std::string Str(Vec3 v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.3f, %.3f, %.3f)", v.x, v.y, v.z);
  return buf;
}

// Compares by the length of the difference, not per component, so for screen points one tolerance
// covers pixels and depth together. The comparison is strict, and a NaN distance fails it. It uses
// EXPECT, so the test carries on after a miss.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance, const std::string& what) {
  EXPECT_LT(Distance(actual, expected), tolerance)
      << what << ": got " << Str(actual) << ", expected " << Str(expected);
}

// Collects log lines of one level while it lives.
class LogCapture {
 public:
  // The sink holds this object's address, so it must be registered only once lines exists. Members
  // are built in declaration order, and lines is declared before id_; swapping the two would let a
  // message reach an unbuilt vector.
  explicit LogCapture(LogLevel level)
      : id_(Log::AddSink([this, level](LogLevel l, std::string_view m) {
          // Matches the level exactly, so an Error line does not count in a Warning capture. The
          // text is copied into a string because a view need not outlive the call.
          if (l == level) lines.emplace_back(m);
        })) {}
  // A copy would remove the same sink id a second time, while the sink kept writing to the first
  // object only.
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  // Unhooks the sink before lines is destroyed, since a destructor's body runs ahead of its
  // members' destruction.
  ~LogCapture() { Log::RemoveSink(id_); }
  std::vector<std::string> lines;

 private:
  int id_;
};

Camera& MakeCamera(Engine& engine, Vec3 position, Vec3 euler, bool orthographic = false) {
  GameObject& go = engine.CreateObject("camera");
  go.transform().SetPosition(position);
  go.transform().SetEulerAngles(euler);
  Camera& cam = go.AddComponent<Camera>();
  cam.fieldOfView = 90;  // half-height equals depth: expected pixels are easy to read
  cam.orthographic = orthographic;
  cam.SetViewport(800, 600);
  return cam;
}

}  // namespace

// ------------------------------------------------------------------------------------ camera

struct ProjectionCase {
  const char* story;
  Vec3 cameraPosition;
  // Degrees, set as a world rotation because the camera has no parent here.
  Vec3 cameraEuler;
  bool orthographic;
  Vec3 world;
  // x and y are pixels counted from the bottom-left corner, and z is the depth along the view
  // direction, not the straight-line distance.
  Vec3 expectedScreen;
};

class CameraProjection : public ::testing::TestWithParam<ProjectionCase> {};

// Traced for the right-edge row: the point is 3 ahead of the camera and 4 to its right. At depth 3
// the half-width is 3·800/600 = 4, so x is 400 + 400·4/4 = 800, while y stays at 300.
TEST_P(CameraProjection, WorldPointLandsOnTheExpectedPixel) {
  const ProjectionCase& c = GetParam();
  Engine engine;
  Camera& cam = MakeCamera(engine, c.cameraPosition, c.cameraEuler, c.orthographic);
  ExpectNear(cam.WorldToScreenPoint(c.world), c.expectedScreen, 1e-2f, c.story);
}

// 800×600 viewport, 90° vertical field of view: at depth d the view is 2d high and 8d/3 wide.
INSTANTIATE_TEST_SUITE_P(
    Table, CameraProjection,
    ::testing::Values(
        ProjectionCase{
            "straight ahead is the centre", {0, 1, -10}, {}, false, {0, 1, 0}, {400, 300, 10}},
        ProjectionCase{
            "top edge at half-height above", {0, 1, -10}, {}, false, {0, 6, -5}, {400, 600, 5}},
        ProjectionCase{
            "right edge at half-width right", {0, 1, -10}, {}, false, {4, 1, -7}, {800, 300, 3}},
        ProjectionCase{
            "left and below is bottom-left", {0, 1, -10}, {}, false, {-2, 0, -8}, {100, 150, 2}},
        ProjectionCase{"yawed 90: looks along +X, -Z is right",
                       {0, 0, 0},
                       {0, 90, 0},
                       false,
                       {5, 0, -5},
                       {700, 300, 5}},
        ProjectionCase{"top-down: +Z is up the screen",
                       {0, 10, 0},
                       {90, 0, 0},
                       false,
                       {0, 0, 5},
                       {400, 450, 10}},
        ProjectionCase{
            "orthographic ignores depth", {0, 0, -10}, {}, true, {5, 2.5f, 100}, {700, 450, 110}}));

TEST(Camera, ScreenToWorldAndBackRoundTripsAndRaysPassThroughTheirPixel) {
  Engine engine;
  // A camera under a moved, turned parent, as the follow camera sits under its rig.
  GameObject& rig = engine.CreateObject("rig");
  rig.transform().SetPosition({3, 2, -4});
  rig.transform().SetEulerAngles({0, 30, 0});
  GameObject& camObject = engine.CreateObject("camera", &rig);
  // Local values, so the rig's 30-degree yaw and its offset both enter the camera's world pose. A
  // conversion that used only the local transform would fail here.
  camObject.transform().SetLocalPosition({0, 8, -6});
  camObject.transform().SetLocalEulerAngles({40, 0, 0});
  Camera& perspective = camObject.AddComponent<Camera>();
  perspective.SetViewport(1080, 1920);
  Camera& orthographic = MakeCamera(engine, {1, 5, -2}, {30, -20, 0}, true);

  // Centre, two opposite corners and an off-centre point of the 1080×1920 viewport, at differing
  // depths. For the 800×600 orthographic camera some of these lie outside the viewport, so the
  // mapping must carry on past the edges without clamping.
  const Vec3 screens[] = {{540, 960, 12}, {0, 0, 1}, {1080, 1920, 50}, {100, 1700, 0.5f}};
  for (Camera* cam : {&perspective, &orthographic}) {
    for (Vec3 s : screens) {
      const std::string what =
          std::string(cam->orthographic ? "orthographic " : "perspective ") + Str(s);
      const Vec3 world = cam->ScreenToWorldPoint(s);
      ExpectNear(cam->WorldToScreenPoint(world), s, 1e-2f, what);

      // The ray takes only the pixel. Depth is not part of it, which is why the check below
      // compares x and y alone.
      const Ray ray = cam->ScreenPointToRay({s.x, s.y});
      // A unit direction makes GetPoint(25) a point 25 world units along the ray.
      EXPECT_NEAR(ray.direction.Length(), 1.0f, 1e-5f) << what;
      const Vec3 far = cam->WorldToScreenPoint(ray.GetPoint(25));
      EXPECT_NEAR(far.x, s.x, 1e-2f) << what;
      EXPECT_NEAR(far.y, s.y, 1e-2f) << what;
    }
  }
}

TEST(Camera, RayThroughTheScreenCentreGoesAlongForwardFromTheNearPlane) {
  Engine engine;
  Camera& cam = MakeCamera(engine, {2, 12, -9}, {35, 45, 0});
  // Half a unit is far above the 1e-4 tolerance below, so a ray starting at the camera itself
  // would fail.
  cam.nearClipPlane = 0.5f;
  const Vec3 forward = cam.transform().forward();
  // The centre of the 800×600 viewport, where the ray runs along forward and so distance along it
  // equals depth.
  const Ray ray = cam.ScreenPointToRay({400, 300});
  ExpectNear(ray.direction, forward, 1e-5f, "direction");
  ExpectNear(ray.origin, cam.transform().position() + forward * 0.5f, 1e-4f, "origin");
}

TEST(Camera, MainIsTheFirstActiveEnabledCameraTaggedMainCamera) {
  Engine engine;
  // main() is static and takes no engine, so this also requires that cameras from engines of
  // earlier tests are no longer counted.
  EXPECT_EQ(Camera::main(), nullptr);

  GameObject& off = engine.CreateObject("tagged but disabled");
  off.SetTag("MainCamera");
  Camera& offCam = off.AddComponent<Camera>();
  // Disabled after it was added, so it loses its early place. Enabling it later puts it behind the
  // untagged camera but ahead of the one whose object is reactivated after it.
  offCam.SetEnabled(false);
  Camera& untagged = engine.CreateObject("untagged").AddComponent<Camera>();
  GameObject& on = engine.CreateObject("tagged");
  on.SetTag("MainCamera");
  Camera& onCam = on.AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), &onCam);

  on.SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr) << "the untagged camera never counts";
  offCam.SetEnabled(true);
  EXPECT_EQ(Camera::main(), &offCam);
  on.SetActive(true);
  EXPECT_EQ(Camera::main(), &offCam) << "the one enabled first stays main";
  // The order is now untagged, offCam, onCam. Removal has to keep the order of the rest: filling
  // the gap with the last entry would put onCam first and change the main camera.
  untagged.SetEnabled(false);
  EXPECT_EQ(Camera::main(), &offCam) << "and keeps its place when an earlier camera goes";

  engine.Destroy(off);
  // The test reads main() only after a step has followed Destroy, so it makes no demand on what
  // main() returns in between.
  engine.Step(kFrame);
  EXPECT_EQ(Camera::main(), &onCam);
}

// ---------------------------------------------------------------------------- mesh renderers

TEST(MeshRendererMaterials, WritingThroughMaterialCopiesOnceAndLeavesOthersAlone) {
  Engine engine;
  const Color green{0, 1, 0}, red{1, 0, 0}, blue{0, 0, 1}, yellow{1, 1, 0};
  auto grass = Material::Create("Grass");
  grass->SetColor(green);
  // Each kind of property is given a value before the copy is made, so one that the copy missed
  // would show up in the checks on the instance.
  grass->SetFloat("_Glossiness", 0.2f);
  grass->SetVector("_Wind", {1, 0, 0.5f});
  grass->EnableKeyword("_EMISSION");
  grass->SetRenderQueue(Material::kAlphaTestQueue);
  grass->SetOverrideTag("RenderType", "TransparentCutout");

  GameObject& aObject = engine.CreateObject("a");
  auto& a = aObject.AddComponent<MeshRenderer>(MeshKind::Box, grass);
  auto& b = engine.CreateObject("b").AddComponent<MeshRenderer>(MeshKind::Box, grass);

  // The first call to material() makes the instance and swaps it in, so from here sharedMaterial()
  // on this renderer returns the instance too.
  auto own = a.material();
  own->SetColor(red);
  EXPECT_EQ(grass->color(), green) << "the shared asset is untouched";
  EXPECT_EQ(b.sharedMaterial(), grass);
  EXPECT_EQ(a.sharedMaterial(), own) << "a now draws with its instance";
  EXPECT_EQ(a.material(), own) << "the instance is made once, not on every call";
  EXPECT_EQ(own->name(), "Grass (Instance)");
  // The instance starts as a full copy of the shared material.
  EXPECT_FLOAT_EQ(own->GetFloat("_Glossiness"), 0.2f);
  EXPECT_EQ(own->GetVector("_Wind"), Vec3(1, 0, 0.5f));
  EXPECT_TRUE(own->IsKeywordEnabled("_EMISSION"));
  EXPECT_EQ(own->renderQueue(), Material::kAlphaTestQueue);
  EXPECT_EQ(own->renderType(), "TransparentCutout");

  grass->SetColor(blue);
  EXPECT_EQ(b.sharedMaterial()->color(), blue) << "shared edits reach every user";
  EXPECT_EQ(a.sharedMaterial()->color(), red) << "but not a renderer with its own instance";

  // A copy carries a's look, and its own writes stay its own.
  auto& copy = *engine.Instantiate(aObject).GetComponent<MeshRenderer>();
  // The copied renderer takes the original's instance as its shared material and does not own it.
  // Its first write therefore has to make another copy, or yellow would leak back into the
  // original.
  EXPECT_EQ(copy.sharedMaterial(), own);
  EXPECT_FALSE(copy.HasInstanceMaterial());
  copy.material()->SetColor(yellow);
  EXPECT_EQ(own->color(), red);
  EXPECT_EQ(copy.sharedMaterial()->color(), yellow);

  // Assigning a shared material drops the instance; the next write copies the new one.
  a.SetSharedMaterial(grass);
  EXPECT_FALSE(a.HasInstanceMaterial());
  EXPECT_NE(a.material(), grass);
  // Blue is the colour grass has now, not the green it had at the first copy, so the new instance
  // was not revived from the old one.
  EXPECT_EQ(a.sharedMaterial()->color(), blue);
}

struct BoundsCase {
  const char* story;
  MeshKind kind;
  // Position, euler and scale are local to a parent at (10, 0, 0) with scale 2; the two expected
  // values are in world space. Position (1, 2, 3) thus gives the centre (12, 4, 6).
  Vec3 position;
  Vec3 euler;
  Vec3 scale;
  Vec3 expectedCenter;
  Vec3 expectedSize;
};

class MeshRendererBounds : public ::testing::TestWithParam<BoundsCase> {};

// The box is axis-aligned in the world, so turning a mesh can change its size as well as its
// centre.
TEST_P(MeshRendererBounds, WorldBoxFollowsTheTransform) {
  const BoundsCase& c = GetParam();
  Engine engine;
  // Under a scaled, moved parent, so the whole chain counts.
  GameObject& parent = engine.CreateObject("parent");
  parent.transform().SetPosition({10, 0, 0});
  parent.transform().SetLocalScale({2, 2, 2});
  GameObject& go = engine.CreateObject("mesh", &parent);
  go.transform().SetLocalPosition(c.position);
  go.transform().SetLocalEulerAngles(c.euler);
  go.transform().SetLocalScale(c.scale);
  const Bounds b = go.AddComponent<MeshRenderer>(c.kind).bounds();
  ExpectNear(b.center, c.expectedCenter, 1e-4f, std::string(c.story) + " centre");
  ExpectNear(b.size(), c.expectedSize, 1e-4f, std::string(c.story) + " size");
}

// Sizes follow from the meshes' own extents. The box is 1 on a side, doubled by the parent; turned
// 45 degrees, its 2×2 footprint spans the diagonal, 2√2. The cylinder is 1×2×1, so on its side it
// measures 4×2×2. The plane is 10×10 with no height: 10·0.5·2 = 10.
INSTANTIATE_TEST_SUITE_P(
    Table, MeshRendererBounds,
    ::testing::Values(
        BoundsCase{"scaled box", MeshKind::Box, {1, 2, 3}, {}, {1, 2, 3}, {12, 4, 6}, {2, 4, 6}},
        BoundsCase{"cylinder on its side",
                   MeshKind::Cylinder,
                   {},
                   {0, 0, 90},
                   {1, 1, 1},
                   {10, 0, 0},
                   {4, 2, 2}},
        BoundsCase{"box turned 45 degrees",
                   MeshKind::Box,
                   {},
                   {0, 45, 0},
                   {1, 1, 1},
                   {10, 0, 0},
                   {2 * std::sqrt(2.0f), 2, 2 * std::sqrt(2.0f)}},
        BoundsCase{"ground plane",
                   MeshKind::Plane,
                   {0, -1, 0},
                   {},
                   {0.5f, 1, 0.5f},
                   {10, -2, 0},
                   {10, 0, 10}}));

// ---------------------------------------------------------------------------- particles

TEST(ParticleEffect, RestartsFromTheBeginningEachTimeItsObjectIsReactivated) {
  Engine engine;
  GameObject& burst = engine.CreateObject("coin burst");
  auto& fx = burst.AddComponent<ParticleEffect>("coins", 0.5f);
  EXPECT_EQ(fx.playCount(), 1u) << "plays on enable";
  StepFrames(engine, 20);  // 0.33 s
  EXPECT_TRUE(fx.isPlaying());
  StepFrames(engine, 20);  // 0.67 s
  EXPECT_FALSE(fx.isPlaying()) << "a one-cycle effect ends after its duration";

  burst.SetActive(false);
  // No frame is stepped between the two calls, so the restart has to come from the activation
  // change itself and not from an update that notices it.
  burst.SetActive(true);
  EXPECT_EQ(fx.playCount(), 2u);
  EXPECT_TRUE(fx.isPlaying());
  // A third of a second into the new run. Had the old time of 0.67 s been kept, the 0.5 s effect
  // would already be over.
  StepFrames(engine, 20);
  EXPECT_TRUE(fx.isPlaying()) << "the full duration again, not what was left of the old one";

  burst.SetActive(false);
  EXPECT_FALSE(fx.isPlaying()) << "deactivation ends it at once";
  fx.Play();
  EXPECT_EQ(fx.playCount(), 2u) << "an inactive effect does not start";

  auto& idle = engine.CreateObject("idle").AddComponent<ParticleEffect>();
  EXPECT_EQ(idle.playCount(), 1u);
  // The first play has already happened when the component was added, so clearing the flag affects
  // only the next activation.
  idle.playOnEnable = false;
  idle.gameObject().SetActive(false);
  idle.gameObject().SetActive(true);
  EXPECT_EQ(idle.playCount(), 1u);
}

TEST(ParticleEffect, LoopingPlaysUntilStoppedAndPlayStartsOver) {
  Engine engine;
  auto& fx = engine.CreateObject("sparkle").AddComponent<ParticleEffect>("sparkle", 0.5f, true);
  StepFrames(engine, 130);  // 2.17 s: four whole cycles and a bit
  EXPECT_TRUE(fx.isPlaying());
  // time() is the position within the current cycle: 130 frames are 2.167 s, less four cycles of
  // 0.5 s, which leaves 0.167 s.
  EXPECT_NEAR(fx.time(), 130 / 60.0 - 2.0, 1e-3);
  fx.Play();
  // Only the start and this Play count. The four loops in between did not raise the number.
  EXPECT_EQ(fx.playCount(), 2u);
  EXPECT_NEAR(fx.time(), 0, 1e-6);
  fx.Stop();
  EXPECT_FALSE(fx.isPlaying());
}

// ---------------------------------------------------------------------------------- audio

namespace {

// An output that writes down what it is told, one readable line per call.
class RecordingOutput final : public AudioOutput {
 public:
  std::vector<std::string> lines;
  // Hands over the lines and leaves the list empty, so each check sees only the calls made since
  // the previous one.
  std::vector<std::string> Take() { return std::exchange(lines, {}); }

  // The volume is the one handed to the output, with the source's volume, the one-shot's scale and
  // mute already applied. Pitch is not written down, so these tests say nothing about it.
  void Play(VoiceId id, const AudioVoice& v) override {
    Add("%s#%llu %s %.2f%s", v.oneShot ? "oneshot" : "play", id, v.clip->name().c_str(), v.volume,
        v.loop ? " loop" : "");
  }
  void Stop(VoiceId id) override { Add("stop#%llu", id); }
  void SetVoiceVolume(VoiceId id, float volume) override { Add("volume#%llu %.2f", id, volume); }
  void SetMasterVolume(float volume) override { Add("master %.2f", volume); }

 private:
  // The format must match the arguments after Widen has converted them: ids as %llu, floats as %f,
  // strings unchanged. Lines over 159 characters are cut.
  template <class... A>
  void Add(const char* format, A... args) {
    char buf[160];
    std::snprintf(buf, sizeof buf, format, Widen(args)...);
    lines.emplace_back(buf);
  }
  // printf-style calls do no conversion to the format's type, so an id has to be exactly unsigned
  // long long for %llu, whatever integer VoiceId is.
  template <class T>
  static auto Widen(T v) {
    if constexpr (std::is_same_v<T, VoiceId>)
      return static_cast<unsigned long long>(v);
    else if constexpr (std::is_same_v<T, float>)
      return static_cast<double>(v);
    else
      return v;
  }
};

using Lines = std::vector<std::string>;

}  // namespace

struct TimingCase {
  const char* story;
  bool oneShot;
  bool loop;
  float pitch;
  float timeScale;
  // Both frame numbers count from the moment the sound starts, not from the start of the engine.
  int playingAtFrame;
  int silentAtFrame;  // 0: still playing there (loops)
};

class AudioSourceTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(AudioSourceTiming, IsPlayingFollowsTheClipLengthOnTheUnscaledClock) {
  const TimingCase& c = GetParam();
  Engine engine;
  // Set before the lead-in second. At scale 0 the scaled clock is then still at 0 while the
  // unscaled one is at 1 s, so a source that mixed the two would end at the wrong frame.
  engine.clock().SetTimeScale(c.timeScale);
  StepFrames(engine, 60);  // a second in, so scaled and unscaled time differ when it starts
  auto clip = std::make_shared<const AudioClip>("half second", 0.5f);
  auto& source = engine.CreateObject("speaker").AddComponent<AudioSource>(clip);
  source.Stop();  // it played on awake; start over with this case's settings
  source.SetLoop(c.loop);
  source.SetPitch(c.pitch);
  // After the Stop above only one sound is live, so in the one-shot cases isPlaying() rests on the
  // one-shot alone, even with the loop flag set.
  if (c.oneShot)
    source.PlayOneShot(clip);
  else
    source.Play();
  EXPECT_TRUE(source.isPlaying());
  StepFrames(engine, c.playingAtFrame);
  EXPECT_TRUE(source.isPlaying()) << c.story;
  if (c.silentAtFrame > 0) {
    // Steps only the remainder, so the two checks straddle the end. At double pitch the
    // half-second clip ends at 0.25 s, frame 15, between frames 12 and 18.
    StepFrames(engine, c.silentAtFrame - c.playingAtFrame);
    EXPECT_FALSE(source.isPlaying()) << c.story;
  }
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
}

// 60 frames a second: frame 27 is 0.45 s, frame 33 is 0.55 s.
INSTANTIATE_TEST_SUITE_P(
    Table, AudioSourceTiming,
    ::testing::Values(TimingCase{"clip plays its length", false, false, 1, 1, 27, 33},
                      TimingCase{"one-shot plays its length", true, false, 1, 1, 27, 33},
                      TimingCase{"one-shot ignores the loop flag", true, true, 1, 1, 27, 33},
                      TimingCase{"double pitch halves it", false, false, 2, 1, 12, 18},
                      TimingCase{"a paused game still hears it out", false, false, 1, 0, 27, 33},
                      TimingCase{"a loop goes on", false, true, 1, 1, 300, 0}));

TEST(AudioSourceOutput, HeadlessOutputCountsWhatSourcesPlay) {
  Engine engine;
  auto clip = std::make_shared<const AudioClip>("tap", 0.1f);
  auto& source = engine.CreateObject("ui").AddComponent<AudioSource>(clip);
  // Starts a second voice beside the one played on awake. The single Stop that follows ends both,
  // which gives two plays, one of them a one-shot, and two stops.
  source.PlayOneShot(clip);
  source.Stop();
  auto* null = dynamic_cast<NullAudioOutput*>(&engine.GetSystem<AudioSystem>().output());
  // ASSERT rather than EXPECT, because the lines below dereference the pointer.
  ASSERT_NE(null, nullptr) << "headless engines get the silent output by default";
  EXPECT_EQ(null->plays(), 2);
  EXPECT_EQ(null->oneShots(), 1);
  EXPECT_EQ(null->stops(), 2);
  EXPECT_EQ(null->lastClipName(), "tap");
}

TEST(AudioSourceOutput, SourcesReportPlaysOneShotsStopsAndVolumes) {
  Engine engine;
  AudioSystem& audio = engine.GetSystem<AudioSystem>();
  auto owned = std::make_unique<RecordingOutput>();
  // Taken before ownership moves to the audio system. Moving the unique_ptr does not move the
  // object, so the reference stays good while the system keeps this output.
  RecordingOutput& out = *owned;
  audio.SetOutput(std::move(owned));
  EXPECT_EQ(out.Take(), (Lines{"master 1.00"})) << "a new output learns the master volume";
  // Values above 1 are clamped, and the output is told again even though the clamped volume equals
  // the old one.
  audio.SetMasterVolume(1.7f);
  EXPECT_EQ(out.Take(), (Lines{"master 1.00"}));
  audio.SetMasterVolume(0.3f);
  EXPECT_EQ(out.Take(), (Lines{"master 0.30"}));

  auto hum = std::make_shared<const AudioClip>("hum", 2.0f);
  auto cash = std::make_shared<const AudioClip>("cash", 0.2f);
  GameObject& stand = engine.CreateObject("stand");
  // Inactive while the source is set up, so that its first play already carries the loop flag and
  // the volume.
  stand.SetActive(false);
  auto& source = stand.AddComponent<AudioSource>(hum);
  source.SetLoop(true);
  source.SetVolume(0.8f);
  stand.SetActive(true);
  EXPECT_EQ(out.Take(), (Lines{"play#1 hum 0.80 loop"})) << "play on awake";

  // The scale multiplies the source's volume: 0.8·0.5 = 0.40.
  source.PlayOneShot(cash, 0.5f);
  EXPECT_EQ(out.Take(), (Lines{"oneshot#2 cash 0.40"}));
  // Muting turns both live voices down without stopping them, and unmuting gives each its own
  // level back, so the one-shot's 0.5 scale has to be remembered.
  source.SetMute(true);
  EXPECT_EQ(out.Take(), (Lines{"volume#1 0.00", "volume#2 0.00"}));
  source.SetMute(false);
  EXPECT_EQ(out.Take(), (Lines{"volume#1 0.80", "volume#2 0.40"}));
  source.Play();
  EXPECT_EQ(out.Take(), (Lines{"stop#1", "play#3 hum 0.80 loop"}))
      << "Play cuts the main clip and leaves the one-shot";

  // One second outlasts the 0.2 s one-shot but not the looping clip, so only voice 3 is left to
  // stop.
  StepFrames(engine, 60);
  stand.SetActive(false);
  EXPECT_EQ(out.Take(), (Lines{"stop#3"})) << "the finished one-shot is not stopped again";
  EXPECT_FALSE(source.isPlaying());
  stand.SetActive(true);
  EXPECT_EQ(out.Take(), (Lines{"play#4 hum 0.80 loop"})) << "play on awake on every enable";

  {
    LogCapture warnings(LogLevel::Warning);
    // A null clip gives a warning and no output. It is the first of the three warnings; the other
    // two come from the calls on the disabled source.
    source.PlayOneShot(nullptr);
    source.SetEnabled(false);
    EXPECT_EQ(out.Take(), (Lines{"stop#4"}));
    source.Play();
    source.PlayOneShot(cash);
    EXPECT_TRUE(out.Take().empty()) << "a disabled source plays nothing";
    EXPECT_EQ(warnings.lines.size(), 3u);
    source.SetEnabled(true);
    // Voice 5 follows voice 4 directly, so the refused calls used up no ids.
    EXPECT_EQ(out.Take(), (Lines{"play#5 hum 0.80 loop"}));
  }

  engine.Destroy(stand);
  engine.Step(kFrame);
  EXPECT_EQ(out.Take(), (Lines{"stop#5"})) << "sounds end with their object";
}

// ------------------------------------------------------------------------------ synthesis

namespace {

// Rising zero crossings: one per cycle of a periodic wave.
int RisingCrossings(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  int n = 0;
  // Clamping lets the default SIZE_MAX mean the end of the clip. An empty clip gives 0 because the
  // loop never runs.
  to = std::min(to, s.size());
  for (std::size_t i = from + 1; i < to; ++i)
    if (s[i - 1] < 0 && s[i] >= 0) ++n;
  return n;
}

}  // namespace

struct PitchCase {
  const char* story;
  ClipRecipe recipe;
  // Frequency times length for steady tones, such as 440·0.5 = 220.
  int expectedCycles;
};

class SynthesizedPitch : public ::testing::TestWithParam<PitchCase> {};

TEST_P(SynthesizedPitch, ClipHasTheLengthAndCyclesOfItsRecipe) {
  const PitchCase& c = GetParam();
  auto clip = SynthesizeClip(c.story, c.recipe);
  EXPECT_NEAR(clip->length(), c.recipe.seconds, 1e-4f);
  // Rounded, not truncated, so a product that lands just under a whole number does not lose a
  // sample. At 22050 Hz, 0.3 s is 6615 samples.
  EXPECT_EQ(clip->samples().size(),
            static_cast<std::size_t>(std::lround(c.recipe.seconds * c.recipe.sampleRate)));
  // The slack of 2 covers the ends: a wave that starts at zero has no negative sample before its
  // first rise, so that cycle is not counted.
  EXPECT_NEAR(RisingCrossings(clip->samples()), c.expectedCycles, 2);
  float peak = 0;
  for (float s : clip->samples()) peak = std::max(peak, std::fabs(s));
  EXPECT_LE(peak, c.recipe.gain + 1e-6f);
  // With the check above, this holds the loudest sample between 90% and 100% of the gain, so the
  // fades must not eat into the whole clip.
  EXPECT_GT(peak, c.recipe.gain * 0.9f);
  EXPECT_LT(std::fabs(clip->samples().front()), 1e-3f) << "fades in: no click";
  EXPECT_LT(std::fabs(clip->samples().back()), 1e-3f) << "fades out: no click";
}

// Takes the recipe by value and returns the changed copy, so a table row can alter the rate
// inline.
ClipRecipe AtRate(ClipRecipe r, int rate) {
  r.sampleRate = rate;
  return r;
}

// A 200→800 Hz sweep over 0.5 s runs 200·0.5·(4−1)/ln 4 ≈ 216 cycles.
INSTANTIATE_TEST_SUITE_P(
    Table, SynthesizedPitch,
    ::testing::Values(PitchCase{"tone", ClipRecipe::Tone(440, 0.5f), 220},
                      PitchCase{"square at 22 kHz",
                                AtRate(ClipRecipe::Tone(100, 0.3f, Waveform::Square), 22050), 30},
                      PitchCase{"triangle", ClipRecipe::Tone(300, 0.2f, Waveform::Triangle), 60},
                      PitchCase{"chirp", ClipRecipe::Chirp(200, 800, 0.5f), 216}));

TEST(ClipSynthesis, ChirpRisesNoiseRepeatsBySeedAndSequencesJoin) {
  auto chirp = SynthesizeClip("level up", ClipRecipe::Chirp(200, 800, 0.5f));
  // By the sweep formula above, the first quarter holds about 30 cycles and the last about 84, a
  // ratio of 2.8 that clears the factor of 2 asked for below.
  const std::size_t quarter = chirp->samples().size() / 4;
  EXPECT_GT(RisingCrossings(chirp->samples(), 3 * quarter),
            2 * RisingCrossings(chirp->samples(), 0, quarter))
      << "the end of a rising chirp is higher than its start";

  ClipRecipe cut = ClipRecipe::NoiseBurst(0.15f);
  auto first = SynthesizeClip("cut", cut);
  // Two separate syntheses match sample for sample, so noise depends on the recipe's seed and not
  // on any generator state left from an earlier call.
  EXPECT_EQ(first->samples(), SynthesizeClip("cut", cut)->samples());
  cut.seed = 7;
  EXPECT_NE(first->samples(), SynthesizeClip("cut", cut)->samples());
  cut.lowPassHz = 400;
  EXPECT_LT(RisingCrossings(SynthesizeClip("soft cut", cut)->samples()),
            RisingCrossings(first->samples()) / 3)
      << "low-passed noise is duller";

  auto chime = SynthesizeSequence("notification",
                                  {ClipRecipe::Tone(880, 0.1f), ClipRecipe::Tone(1320, 0.15f)});
  // The parts follow each other with no gap or overlap: 0.1 + 0.15 = 0.25 s.
  EXPECT_NEAR(chime->length(), 0.25f, 1e-4f);

  LogCapture errors(LogLevel::Error);
  auto broken =
      SynthesizeSequence("broken", {ClipRecipe::Tone(440, 0.1f), ClipRecipe::Tone(440, 0)});
  // One part of zero length voids the whole sequence, although the first part is valid. The caller
  // still gets a clip object, with no samples and length 0, and a single error is logged.
  EXPECT_FALSE(broken->hasSamples());
  EXPECT_EQ(broken->length(), 0.0f);
  EXPECT_EQ(errors.lines.size(), 1u);
}
