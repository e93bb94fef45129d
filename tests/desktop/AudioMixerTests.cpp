// The desktop mixer on plain buffers: what the sound card would get.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/desktop/AudioMixer.h"

namespace fairground::desktop {
namespace {

// The default rate equals the 100 Hz most mixers here are built with, so at pitch 1 one sample is
// one output frame and the expected values can be read straight off the clip.
engine::AudioClipPtr Clip(std::vector<float> samples, int rate = 100) {
  return std::make_shared<engine::AudioClip>("test", std::move(samples), rate);
}

engine::AudioVoice Voice(engine::AudioClipPtr clip, float volume = 1, bool loop = false,
                         float pitch = 1) {
  engine::AudioVoice v;
  v.clip = std::move(clip);
  v.volume = volume;
  v.loop = loop;
  v.pitch = pitch;
  return v;
}

// The buffer starts at 99, far outside the range of a mixed sample, so a frame the mixer skipped
// or added to would fail the comparison. The size is frames times channels because the samples are
// interleaved.
std::vector<float> Mix(AudioMixer& m, int frames) {
  std::vector<float> out(static_cast<std::size_t>(frames * m.channels()), 99.0f);
  m.Mix(out.data(), frames);
  return out;
}

TEST(AudioMixer, VoicesAddUpOnEveryChannelScaledByTheirVolumeAndTheMaster) {
  AudioMixer m(100, 2);
  m.Play(1, Voice(Clip({0.2f, 0.2f, 0.2f}), 1.0f));
  m.Play(2, Voice(Clip({0.4f, 0.4f, 0.4f}), 0.5f));
  // Set after both voices were started, so the master volume has to reach voices already playing.
  m.SetMasterVolume(0.5f);
  const auto out = Mix(m, 2);
  // (0.2 + 0.4 * 0.5) * 0.5 on both channels; the old buffer contents are overwritten.
  for (float s : out) EXPECT_NEAR(s, 0.2f, 1e-6f);
}

// Four voices sum to 3.6 and then -3.6, which must come out as the nearest limits, 1 and -1.
TEST(AudioMixer, LoudSumsAreLimitedInsteadOfWrapping) {
  AudioMixer m(100, 1);
  for (engine::VoiceId id = 1; id <= 4; ++id) m.Play(id, Voice(Clip({0.9f, -0.9f})));
  const auto out = Mix(m, 2);
  EXPECT_FLOAT_EQ(out[0], 1.0f);
  EXPECT_FLOAT_EQ(out[1], -1.0f);
}

// Five frames outlast the three samples of voice 1, so the last two hold voice 2 alone: 0.5, then
// 0 as its two-sample loop wraps.
TEST(AudioMixer, AOneShotEndsWithItsSamplesAndALoopWrapsAround) {
  AudioMixer m(100, 1);
  m.Play(1, Voice(Clip({0.1f, 0.2f, 0.3f})));
  m.Play(2, Voice(Clip({0.0f, 0.5f}), 1, /*loop=*/true));
  const auto out = Mix(m, 5);
  // Voice 2 reads 0, 0.5 (blending back into the start is exact at whole steps).
  const float expected[] = {0.1f + 0.0f, 0.2f + 0.5f, 0.3f + 0.0f, 0.5f, 0.0f};
  for (int i = 0; i < 5; ++i)
    EXPECT_NEAR(out[static_cast<std::size_t>(i)], expected[i], 1e-6f) << i;
  EXPECT_FALSE(m.IsPlaying(1));
  EXPECT_TRUE(m.IsPlaying(2));
}

// The read position moves by clip rate over device rate times the size of the pitch. At 50 over
// 100 it moves half a sample, so frame 1 lies midway between 0 and 1/3, at 1/6. At pitch 2 it
// reads samples 0 and 2, and the third read, at 4, is past the end and silent.
TEST(AudioMixer, ClipsAreResampledToTheDeviceRateAndPitch) {
  struct Case {
    int clipRate, deviceRate;
    float pitch;
    std::vector<float> expected;
  };
  const Case cases[] = {
      {50, 100, 1, {0.0f, 1.0f / 6.0f, 1.0f / 3.0f, 0.5f}},  // half rate: blends in between
      {100, 100, 2, {0.0f, 2.0f / 3.0f, 0.0f}},  // double pitch skips, then the clip is done
      {100, 100, -1, {0.0f, 1.0f / 3.0f}},       // a negative pitch plays at its size forwards
  };
  for (const Case& c : cases) {
    AudioMixer m(c.deviceRate, 1);
    m.Play(1, Voice(Clip({0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f}, c.clipRate), 1, false, c.pitch));
    const auto out = Mix(m, static_cast<int>(c.expected.size()));
    for (std::size_t i = 0; i < c.expected.size(); ++i)
      EXPECT_NEAR(out[i], c.expected[i], 1e-5f)
          << "rate " << c.clipRate << " pitch " << c.pitch << " frame " << i;
  }
}

// Both clips loop, so a change in the mix can only come from the calls and not from a clip running
// out. A voice at volume 0 keeps its slot, which is why one voice is still counted after voice 1
// stops.
TEST(AudioMixer, StopAndVolumeReachOnlyTheirVoiceAndLateCallsAreHarmless) {
  AudioMixer m(100, 1);
  m.Play(1, Voice(Clip({0.5f, 0.5f, 0.5f}), 1, true));
  m.Play(2, Voice(Clip({0.25f, 0.25f, 0.25f}), 1, true));
  m.SetVoiceVolume(2, 0.0f);
  m.Stop(42);  // a voice that ended on the device already
  m.SetVoiceVolume(42, 1);
  EXPECT_NEAR(Mix(m, 1)[0], 0.5f, 1e-6f);
  m.Stop(1);
  EXPECT_NEAR(Mix(m, 1)[0], 0.0f, 1e-6f);
  EXPECT_EQ(m.voiceCount(), 1u);
}

TEST(AudioMixer, SilentClipsTakeNoVoiceAndABurstDropsTheOldest) {
  AudioMixer m(100, 1);
  m.Play(1, Voice(std::make_shared<engine::AudioClip>("timing only", 1.0f)));
  EXPECT_EQ(m.voiceCount(), 0u);
  // Three more voices than the limit push out ids 1 to 3, so 4 is the oldest one left.
  for (engine::VoiceId id = 1; id <= AudioMixer::kMaxVoices + 3; ++id)
    m.Play(id, Voice(Clip({0.01f}), 1, true));
  EXPECT_EQ(m.voiceCount(), AudioMixer::kMaxVoices);
  EXPECT_FALSE(m.IsPlaying(3));
  EXPECT_TRUE(m.IsPlaying(4));
  EXPECT_TRUE(m.IsPlaying(AudioMixer::kMaxVoices + 3));
}

}  // namespace
}  // namespace fairground::desktop
