/*
 * Checks the mixer's arithmetic on small made-up clips, then the AudioSource component that plays
 * through it. The clips hold a constant or a ramp, so one output sample tells which gain was
 * applied or which frame was read. Output is interleaved stereo: frame n sits at indexes 2n and
 * 2n+1. The SourceTest cases pull frames from the mixer by hand, while the headless case lets
 * runtime steps move playback.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Runtime.h"

namespace {

using namespace engine;

AudioClipHandle Constant(float v, int frames, const char* name = "dc") {
  return AudioClip::FromSamples(name, std::vector<float>(static_cast<size_t>(frames), v), 1);
}
AudioClipHandle Ramp(int frames) {  // 0, 1, 2, ... scaled down
  std::vector<float> s;
  for (int i = 0; i < frames; ++i) s.push_back(static_cast<float>(i) / 1000);
  return AudioClip::FromSamples("ramp", s, 1);
}
std::vector<float> MixFrames(Mixer& m, int frames) {
  std::vector<float> out(static_cast<size_t>(frames) * 2);
  m.Mix(out.data(), frames);
  return out;
}

TEST(Mixer, GainScalesAndTheSumIsClampedNotWrapped) {
  struct Case {
    float sample, volume;
    int voices;
    float want;
  };
  // 0.8 at volume 2 makes 1.6 and must come out as 1. Three voices of 0.4 are each in range but
  // add up to 1.2, so the limit has to hold for the sum, not just per voice.
  const Case cases[] = {{0.25f, 1, 1, 0.25f}, {0.25f, 2, 1, 0.5f},  {0.8f, 2, 1, 1.f},
                        {-0.8f, 3, 1, -1.f},  {0.4f, 1, 3, 1.f},     {0.2f, 0, 1, 0.f}};
  for (const Case& c : cases) {
    Mixer m;
    VoiceParams p;
    p.volume = c.volume;
    for (int i = 0; i < c.voices; ++i) m.Play(Constant(c.sample, 100), p);
    auto out = MixFrames(m, 10);
    EXPECT_FLOAT_EQ(out[0], c.want) << c.sample << " x" << c.volume << " x" << c.voices;
    EXPECT_FLOAT_EQ(out[19], c.want);
  }
}

TEST(Mixer, GroupAndMasterVolumesMultiply) {
  Mixer m;
  VoiceParams music;
  music.group = AudioGroup::Music;
  m.Play(Constant(0.5f, 100), music);
  m.SetGroupVolume(AudioGroup::Music, 0.5f);
  m.SetMasterVolume(0.5f);
  // 0.5 from the clip, times 0.5 for the group, times 0.5 for the master gives 0.125.
  EXPECT_FLOAT_EQ(MixFrames(m, 1)[0], 0.125f);
  m.SetGroupVolume(AudioGroup::Effects, 0);
  EXPECT_FLOAT_EQ(MixFrames(m, 1)[0], 0.125f) << "the effects group does not touch music";
}

TEST(Mixer, PitchResamplesAndShortensTheClip) {
  Mixer m;
  VoiceParams p;
  p.pitch = 2;
  auto id = m.Play(Ramp(100), p);
  auto out = MixFrames(m, 3);
  // At pitch 2 output frame 1 reads ramp frame 2, whose value is 2 / 1000.
  EXPECT_FLOAT_EQ(out[2], 0.002f);
  // 3 + 46 = 49 output frames leave the voice at source frame 98 of 100, still playing; the next
  // two carry it past the end.
  MixFrames(m, 46);
  EXPECT_TRUE(m.IsPlaying(id));
  MixFrames(m, 2);
  EXPECT_FALSE(m.IsPlaying(id)) << "100 frames at pitch 2 end after 50";
  p.pitch = 0.5f;
  m.Play(Ramp(100), p);
  out = MixFrames(m, 2);
  EXPECT_NEAR(out[2], 0.0005f, 1e-7) << "halfway between frames 0 and 1";
}

TEST(Mixer, LoopsWrapOneShotsEndAndTimeAdvances) {
  Mixer m;
  VoiceParams loop;
  loop.loop = true;
  auto looping = m.Play(Ramp(10), loop);
  auto once = m.Play(Constant(0.f, 10), {});
  auto out = MixFrames(m, 12);
  EXPECT_FLOAT_EQ(out[2 * 10], 0.f) << "frame 10 is frame 0 again";
  EXPECT_FLOAT_EQ(out[2 * 11], 0.001f);
  EXPECT_TRUE(m.IsPlaying(looping));
  EXPECT_FALSE(m.IsPlaying(once));
  // Twelve frames through a ten-frame loop leave the position at frame 2, not 12.
  EXPECT_NEAR(m.Time(looping), 2.0 / AudioClip::kSampleRate, 1e-9);
  loop.paused = true;
  m.Set(looping, loop);
  MixFrames(m, 5);
  EXPECT_NEAR(m.Time(looping), 2.0 / AudioClip::kSampleRate, 1e-9) << "paused voices hold their place";
  EXPECT_EQ(MixFrames(m, 1)[0], 0.f);
}

// A silent run must keep every voice exactly where a mixed run would have it: same place to
// the last bit, same endings, across chunk sizes, pitches, loops, pauses and starts.
TEST(Mixer, AdvanceMovesVoicesExactlyAsMixing) {
  struct Case {
    int frames;
    float pitch;
    bool loop, paused;
    double start;
  };
  const Case cases[] = {{1000, 1, false, false, 0},   {700, 0.73f, true, false, 0.001},
                        {300, 1.37f, false, false, 0}, {500, 1, true, true, 0.002},
                        {2000, 0.5f, false, false, 0.01}, {64, 2.9f, true, false, 0},
                        // The usual pitch: loops that wrap once or many times a chunk, from a
                        // whole frame and from between two frames, and one-shots from either.
                        {1000, 1, true, false, 0},     {100, 1, true, false, 0},
                        {37, 1, true, false, 0.0005},  {1, 1, true, false, 0},
                        {800, 1, false, false, 0.0001}, {2500, 1, false, false, 0.05}};
  Mixer mixed, silent;
  std::vector<std::pair<Mixer::VoiceId, Mixer::VoiceId>> ids;
  for (const Case& c : cases) {
    VoiceParams p;
    p.pitch = c.pitch;
    p.loop = c.loop;
    p.paused = c.paused;
    auto clip = Ramp(c.frames);
    // Both mixers get the same clip, parameters and start in the same order, so the voice counts
    // can be compared as well as each pair of ids.
    ids.emplace_back(mixed.Play(clip, p, c.start), silent.Play(clip, p, c.start));
  }
  for (int chunk : {735, 1, 734, 2048, 17, 735, 735, 4000}) {
    MixFrames(mixed, chunk);
    silent.Advance(chunk);
    ASSERT_EQ(mixed.voiceCount(), silent.voiceCount()) << "after a chunk of " << chunk;
    for (auto [a, b] : ids) {
      EXPECT_EQ(mixed.IsPlaying(a), silent.IsPlaying(b));
      EXPECT_EQ(mixed.Time(a), silent.Time(b));
    }
  }
  // Without this the comparison could pass while no voice had reached its end.
  EXPECT_LT(silent.voiceCount(), std::size(cases)) << "the one-shots have ended";
}

// Members are built in declaration order, so the audio system is set up on the runtime before the
// source is added, and it is destroyed before that runtime.
class SourceTest : public ::testing::Test {
 protected:
  Runtime rt;
  AudioSystem audio{rt, AudioOutput::Manual};
  AudioSource* src = rt.CreateObject("Speaker")->AddComponent<AudioSource>();
  // Reads the left channel of one mixed frame, which also moves playback on by that frame.
  float Level() { return MixFrames(audio.mixer(), 1)[0]; }
};

TEST_F(SourceTest, PlayStopAndOneShotsWithVolumeScaleAboveOne) {
  src->clip = Constant(0.1f, 44100);
  src->volume = 0.5f;
  src->Play();
  EXPECT_TRUE(src->isPlaying());
  EXPECT_FLOAT_EQ(Level(), 0.05f);
  src->PlayOneShot(Constant(0.1f, 44100, "shot"), 3);
  // The shot adds 0.1 x 0.5 x 3 = 0.15 to the 0.05 of the main clip.
  EXPECT_NEAR(Level(), 0.05f + 0.15f, 1e-6) << "the one-shot follows the source volume, scaled by 3";
  src->Stop();
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(Level(), 0.f) << "Stop silences the one-shots too";
}

TEST_F(SourceTest, FieldChangesApplyEachFrameSoFadesAndPitchWork) {
  src->clip = Constant(0.5f, 44100);
  src->loop = true;
  src->outputGroup = AudioGroup::Music;
  src->Play();
  for (float v : {1.f, 0.75f, 0.5f, 0.f}) {
    src->volume = v;
    // The new volume is set on the component only; the step has to carry it to the voice before
    // Level mixes.
    rt.Step(1.f / 60);
    EXPECT_FLOAT_EQ(Level(), 0.5f * v);
  }
  src->volume = 1;
  src->mute = true;
  rt.Step(1.f / 60);
  EXPECT_EQ(Level(), 0.f);
  src->mute = false;
  src->pitch = 0.5f;
  rt.Step(1.f / 60);
  float before = src->time();
  MixFrames(audio.mixer(), 1000);
  // 1000 output frames at pitch 0.5 use up 500 source frames.
  EXPECT_NEAR(src->time() - before, 500.0 / AudioClip::kSampleRate, 1e-6);
  src->Pause();
  EXPECT_FALSE(src->isPlaying());
  MixFrames(audio.mixer(), 1000);
  EXPECT_NEAR(src->time() - before, 500.0 / AudioClip::kSampleRate, 1e-6);
  src->UnPause();
  EXPECT_TRUE(src->isPlaying());
}

TEST_F(SourceTest, PlayOnAwakeAndDisablingStops) {
  GameObject* go = rt.CreateObject("Loop");
  // The object stays inactive while the clip and loop are set, so activation alone must start
  // playback; Play is not called here.
  go->SetActive(false);
  auto* s = go->AddComponent<AudioSource>();
  s->clip = Constant(0.2f, 44100);
  s->loop = true;
  go->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  go->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(audio.mixer().voiceCount(), 0u);
}

TEST(AudioHeadless, PlaybackAdvancesWithGameFramesAndEnds) {
  Runtime rt;
  rt.fixedStepMode = true;
  AudioSystem audio(rt, AudioOutput::Headless);
  auto* s = rt.CreateObject("Sfx")->AddComponent<AudioSource>();
  s->clip = Constant(0.3f, AudioClip::kSampleRate / 10);  // 0.1 s
  s->Play();
  // No frames are mixed by hand here: the steps must move the voice themselves. The 0.1 s clip has
  // to outlast five steps and be over after seven, so these counts depend on the runtime's default
  // step length.
  for (int i = 0; i < 5; ++i) rt.StepFixed();
  EXPECT_TRUE(s->isPlaying());
  for (int i = 0; i < 2; ++i) rt.StepFixed();
  EXPECT_FALSE(s->isPlaying());
}

}  // namespace
